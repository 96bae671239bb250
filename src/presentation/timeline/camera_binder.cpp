/*
 * Finds a camera when a clip starts and binds its animator to an animation track of the same
 * director. CreatePlayable looks the track up by name and takes a camera that is already bound to
 * it; OnBehaviourPlay finds or adds what is lacking, and OnBehaviourPause takes back what was
 * added. A set _animator marks the clip as started, and the two default flags tell the pause what
 * to leave alone.
 */
#include "presentation/timeline/camera_binder.h"

#include <algorithm>

#include "foundation/settings/game_settings.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "presentation/timeline/playable_director_extention.h"

using rendering::Camera;
using timeline::PlayState;

namespace Timeline {
namespace {

engine::Ref<Camera> FindUiCamera() {
  if (auto main = Camera::main()) return main;
  for (const engine::Ref<Camera>& camera : Camera::all()) {
    if (rendering::HasLayer(GameSettings::layerUI(), camera->gameObject()->layer)) return camera;
  }
  return nullptr;
}

engine::Ref<Camera> FindCustomCamera(const std::string& path) {
  if (path.empty()) {
    engine::Console::LogError("自定义相机没有配置相机路径");
    return nullptr;
  }
  const auto object = engine::GameObject::Find(path);
  if (!object) {
    engine::Console::LogError("自定义相机没有配置正确的相机路径" + path);
    return nullptr;
  }
  return object->GetComponent<Camera>();
}

}  // namespace

void TLCameraPlayable::OnBehaviourPlay(const timeline::Playable&, const timeline::FrameData&) {
  // After a pause of the director, what the clip found itself must not pass for what was there.
  const bool isResumed = static_cast<bool>(_animator);
  if (isResumed || !track || !director) return;

  // Noted before the search, since afterwards a found camera looks the same as a given one.
  _hasDefaultCamera = static_cast<bool>(camera);
  if (!camera) camera = FindCamera();
  // Without a camera _animator stays empty, so the next play searches again.
  if (camera) BindAnimator();
}

void TLCameraPlayable::OnBehaviourPause(const timeline::Playable& playable,
                                        const timeline::FrameData& info) {
  // If just one of the two states is paused, the animator stays and the next play counts as a
  // resume.
  if (info.effectivePlayState != PlayState::Paused || playable.playState != PlayState::Paused)
    return;
  // False only for an animator that BindAnimator added itself; one that was bound or already on
  // the camera stays.
  if (!_hasDefaultAnimator) {
    if (engine::Application::info().isPlaying) {
      engine::Destroy(_animator);
    } else {
      engine::DestroyImmediate(_animator);
    }
  }
  _animator = nullptr;
  // A found camera is forgotten, so that the next start applies the rule afresh and may pick
  // another.
  if (!_hasDefaultCamera) camera = nullptr;
}

engine::Ref<Camera> TLCameraPlayable::FindCamera() const {
  switch (cameraType) {
    case CameraBindType::UICamera:
      return FindUiCamera();
    case CameraBindType::MainCamera:
    case CameraBindType::BattleCamera:
      return Camera::main();
    case CameraBindType::CustomCamera:
      return FindCustomCamera(cameraPath);
  }
  return nullptr;
}

// Tries the track's binding, then the camera's object, and adds a component last. The flag has to
// be read before that last step, or an added animator would pass for an existing one.
void TLCameraPlayable::BindAnimator() {
  _animator = director->GetGenericBinding(track).As<timeline::Animator>();
  if (!_animator) _animator = camera->gameObject()->GetComponent<timeline::Animator>();
  _hasDefaultAnimator = static_cast<bool>(_animator);
  if (!_animator) _animator = camera->gameObject()->AddComponent<timeline::Animator>();
  // Written in every case, because the track may have been bound to the camera itself or to
  // nothing.
  director->SetGenericBinding(track, _animator);
}

std::shared_ptr<timeline::PlayableBehaviour> TLCameraBinder::CreatePlayable(
    const engine::Ref<engine::GameObject>& owner) {
  auto behaviour = std::make_shared<TLCameraPlayable>();
  behaviour->cameraPath = _cameraPath;
  behaviour->cameraType = _cameraType;
  behaviour->director = owner->GetComponent<timeline::PlayableDirector>();

  std::vector<std::shared_ptr<timeline::AnimationTrack>> tracks;
  PlayableDirectorExtention::GetTracks<timeline::AnimationTrack>(*behaviour->director, tracks);
  // The first track with exactly this name, in the order of the outputs.
  const auto track = std::ranges::find(tracks, _bindTrackName, &timeline::TrackAsset::name);
  if (track == tracks.end()) {
    engine::Console::LogError("轨道绑定失败,没有找到名称为: " + _bindTrackName + "的轨道");
  } else {
    behaviour->track = *track;
    behaviour->camera = behaviour->director->GetGenericBinding(*track).As<Camera>();
  }
  return behaviour;
}

}  // namespace Timeline
