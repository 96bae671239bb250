#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rendering/camera.h"
#include "platform/timeline/animation_track.h"
#include "platform/timeline/animator.h"
#include "platform/timeline/playable_director.h"

// How the camera binder finds its camera.
enum class CameraBindType : std::int32_t {
  UICamera = 0,      // the main camera, or else the first enabled one on the UI layer
  MainCamera = 1,    // the main camera
  BattleCamera = 2,  // the same
  CustomCamera = 3,  // the camera of the object at a path
};

namespace Timeline {

// An animation track that is in the graph even without clips.
class CameraAnimationTrack : public timeline::AnimationTrack {
 public:
  [[nodiscard]] bool CanCreateTrackMixer() const override { return true; }
};

class TLCameraPlayable : public timeline::PlayableBehaviour {
 public:
  std::string cameraPath;
  CameraBindType cameraType = CameraBindType::UICamera;
  // One that is set before the clip starts is used instead of the rule, and is kept.
  engine::Ref<rendering::Camera> camera;
  engine::Ref<timeline::PlayableDirector> director;
  // Without one the clip does nothing.
  std::shared_ptr<timeline::AnimationTrack> track;

  void OnBehaviourPlay(const timeline::Playable& playable,
                       const timeline::FrameData& info) override;
  void OnBehaviourPause(const timeline::Playable& playable,
                        const timeline::FrameData& info) override;

 private:
  [[nodiscard]] engine::Ref<rendering::Camera> FindCamera() const;
  void BindAnimator();

  // Whether these were there before the clip started.
  bool _hasDefaultAnimator = false;
  bool _hasDefaultCamera = false;
  engine::Ref<timeline::Animator> _animator;
};

// Lets an animation track of the same timeline move whichever camera the scene has when this clip
// starts. A camera without an animator has one for as long as the clip plays. What is not found is
// logged.
class TLCameraBinder : public timeline::PlayableAsset {
 public:
  TLCameraBinder(std::string bindTrackName, CameraBindType cameraType, std::string cameraPath = {})
      : _cameraPath(std::move(cameraPath)),
        _cameraType(cameraType),
        _bindTrackName(std::move(bindTrackName)) {}

  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;

 private:
  std::string _cameraPath;
  CameraBindType _cameraType;
  std::string _bindTrackName;
};

}  // namespace Timeline
