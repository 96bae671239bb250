/*
 * Gathers the video object's parts at wake, connects the player's events, and starts the splash
 * and the video's preparation side by side. Without a splash the preparation is left to the enable
 * that follows. Disabling stops the video, and the next enable prepares it again. Once
 * _videoFallbackActive is set, neither Show nor an enable brings the video back.
 */
#include "presentation/video/video_play_controller.h"

#include <algorithm>
#include <utility>

#include "foundation/events/event_manager.h"
#include "foundation/state/engine_state.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/time.h"

namespace {

engine::Ref<engine::GameObject> FindChild(const engine::Ref<engine::GameObject>& parent,
                                          std::string_view name) {
  // A missing parent or child gives null, which SetShown ignores, so the wake goes on without that
  // part.
  const auto child = parent ? parent->transform()->Find(name) : nullptr;
  return child ? child->gameObject() : nullptr;
}

void ApplyVolume(video::VideoPlayer& player, float volume) {
  player.directVolume = volume;
  if (player.audioSource) player.audioSource->volume = volume;
}

// The downloaded video's folder is the data folder's own. Whatever else stands in its place, a
// link above all, would lead the check, the download and the playback elsewhere, so it goes, and
// the download makes the folder.
void ClearTheVideosFolder(const std::filesystem::path& folder) {
  try {
    // A failure is only logged, so the wake still goes on to prepare a video.
    core::RemoveUnlessAFolder(folder);
  } catch (const core::IoError& error) {
    engine::Console::LogError(error.what());
  }
}

}  // namespace

void VideoPlayController::Show(bool isShow) {
  const auto object = FindChild(engine::GameObject::Find("UIRoot"), "UIVideo");
  if (!object) return;
  const auto controller = object->GetComponent<VideoPlayController>();
  // After a failure only hiding is let through.
  if (isShow && controller && controller->_videoFallbackActive) return;
  object->SetActive(isShow);
}

void VideoPlayController::Awake() {
  _mask = FindChild(gameObject(), "MaskBg");
  SetShown(_mask, true);
  _splash = FindChild(gameObject(), "SplashBg");
  SetShown(_splash, true);
  if (_splash) _splashRawImage = _splash->GetComponent<ui::RawImage>();
  _bgBlack = FindChild(gameObject(), "bgBlack");
  _player = gameObject()->GetComponentInChildren<video::VideoPlayer>();
  if (!_player) {
    engine::Console::LogError(
        core::Format("No VideoPlayer component was found on \"{0}\".", gameObject()->name));
    // Nothing could ever take the covers down.
    if (EnterVideoFallbackMode()) EventManager::Broadcast("VideoPlayError");
    return;
  }

  engine::KeyValueStore& keys = engine::KeyValueStore::Persistent();
  _playPersistentFirst = keys.GetInt(kPlayPersistentFirstKey) == 1;
  // With no stored value the volume is 1; a stored 1.5 is cut to 1.
  ApplyVolume(*_player, std::clamp(keys.GetFloat("MusicVolume", 1), 0.0f, 1.0f));
  using Self = VideoPlayController;
  _playerEvents.push_back(_player->onPrepared.Subscribe({this, &Self::OnVideoPrepared}));
  _playerEvents.push_back(_player->onStarted.Subscribe({this, &Self::OnVideoStarted}));
  _playerEvents.push_back(_player->onError.Subscribe({this, &Self::VideoReceived}));
  _targetUrl = engine::Application::info().persistentDataPath / "CG/PV.mp4";
  // Must come before any preparation, because GetVideoURL looks for the downloaded file in this
  // folder.
  ClearTheVideosFolder(_targetUrl.parent_path());

  // The mask stays up here. _isPreparedByWake is still false, so OnEnable prepares the video.
  if (!showSplashScreen) {
    SetShown(_bgBlack, false);
    return;
  }
  // Set before the preparation starts: PrepareVideo reads it to keep the mask down, and
  // OnVideoPrepared to let the splash run on.
  _isShowingSplash = true;
  SetShown(_mask, false);
  ResetSplash();
  SetSplashAlpha(0);
  PlayStartupSplashAsync().Forget();
  _isPreparedByWake = true;
  CheckAndPrepareVideo().Forget();
}

void VideoPlayController::OnEnable() {
  // The exchange clears the flag as it reads it, so just the one enable after the wake is skipped.
  if (std::exchange(_isPreparedByWake, false) || _videoFallbackActive) return;
  CheckAndPrepareVideo().Forget();
}

void VideoPlayController::OnDisable() {
  if (EngineState::gameDestroyed() ||
      EngineState::gameState == EngineState::GameState::Destroying) {
    return;
  }
  // Makes a waiting time-out watch stale: one started with version 3 finds 4 and ends without
  // reporting a failure.
  ++_prepareRequestVersion;
  // Stops the repeated checks while disabled; with _autoCheck set, the next enable hooks them in
  // again.
  _recheckHook.Reset();
  StopVideo();
  // The next enable prepares again, and until then the splash has nothing to start.
  _videoPrepared = _videoPlayStarted = false;
}

// A waiting download check can keep this object's memory alive for long after.
void VideoPlayController::OnDestroy() {
  _playerEvents.clear();
  _recheckHook.Reset();
}

void VideoPlayController::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void VideoPlayController::DebugLog(std::string_view str) const {
  if (!isDebugMode || !engine::Application::info().isEditor()) return;
  engine::Console::LogWarning(core::Format("{0:0.00} {1}", engine::Time::time(), str));
}
