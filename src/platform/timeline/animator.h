#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/engine/component.h"
#include "platform/timeline/animator_controller.h"

namespace timeline {

// Takes its object through the states of a controller, after the updates of every frame, and at
// most one transition a frame.
class Animator : public engine::Component {
 public:
  // A factor on the frame's scaled time.
  float speed = 1;

  // May be null. Setting it begins anew, without leaving the current state.
  [[nodiscard]] const std::shared_ptr<const AnimatorController>& controller() const {
    return _controller;
  }
  void setController(std::shared_ptr<const AnimatorController> controller);

  // It stays set until a transition uses it.
  void SetTrigger(std::string name) { _triggers.insert(std::move(name)); }

  // Moves the object now, and keeps the controller from moving it in this frame.
  void OverridePose(const Pose& pose);

 protected:
  void LateUpdate() override;
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  [[nodiscard]] const AnimatorState* TakeTransition();
  void ChangeState(const AnimatorState& next);
  void Notify(decltype(&StateMachineBehaviour::OnStateEnter) callback);
  void Apply(const Pose& pose);

  std::shared_ptr<const AnimatorController> _controller;
  // One of the controller's, from the first frame on.
  const AnimatorState* _state = nullptr;
  float _timeInState = 0;
  std::set<std::string> _triggers;
  int _overriddenFrame = -1;
};

}  // namespace timeline
