/*
 * Plays a controller's states on an object. Each LateUpdate advances the time in the current
 * state, takes a transition if one is due, and applies the pose of the state's clip unless
 * OverridePose has already set one in this frame. State callbacks may replace the controller or
 * destroy the animator, so the code checks again after calling them.
 */
#include "platform/timeline/animator.h"

#include <algorithm>

#include "platform/engine/console.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace timeline {
namespace {

[[maybe_unused]] const core::Type& kType = engine::RegisterEngineType<Animator>();

float LengthOf(const AnimatorState& state) { return state.clip ? state.clip->length : 0; }

}  // namespace

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  // The pointer leads into the old controller's states, so it must not stay behind. Null also
  // tells ChangeState that a callback has begun anew.
  _state = nullptr;
  _triggers.clear();
}

void Animator::OverridePose(const Pose& pose) {
  _overriddenFrame = engine::Time::frameCount();
  Apply(pose);
}

void Animator::LateUpdate() {
  // A behaviour may replace the controller while its state is being walked.
  const auto controller = _controller;
  if (!controller || controller->states.empty()) return;

  if (_state) {
    _timeInState += engine::Time::deltaTime() * speed;
  } else {
    ChangeState(controller->states.front());
  }
  if (const AnimatorState* next = TakeTransition()) ChangeState(*next);

  // The callbacks of a state change may have destroyed the animator or cleared the state.
  if (isDestroyed() || !_state || !_state->clip) return;
  if (_overriddenFrame == engine::Time::frameCount()) return;
  if (const auto pose = _state->clip->Sample(_timeInState)) Apply(*pose);
}

const AnimatorState* Animator::TakeTransition() {
  if (!_state) return nullptr;
  const std::vector<AnimatorState>& states = _controller->states;
  for (const auto& [trigger, destination] : _state->transitions) {
    // Erasing both tests the trigger and uses it up; triggers of transitions after the one taken
    // stay set. A state without a clip has length 0, so a transition without a trigger is due at
    // once.
    const bool isDue =
        trigger.empty() ? _timeInState >= LengthOf(*_state) : _triggers.erase(trigger) > 0;
    if (!isDue) continue;
    const auto next = std::ranges::find(states, destination, &AnimatorState::name);
    if (next != states.end()) return &*next;
  }
  return nullptr;
}

void Animator::ChangeState(const AnimatorState& next) {
  if (_state) {
    Notify(&StateMachineBehaviour::OnStateExit);
    // An exit callback that set a controller has cleared the state; entering `next` would then
    // bring back a state of the old controller.
    const bool hasBegunAnew = _state == nullptr;
    if (hasBegunAnew || isDestroyed()) return;
  }
  _state = &next;
  _timeInState = 0;
  Notify(&StateMachineBehaviour::OnStateEnter);
}

void Animator::Notify(decltype(&StateMachineBehaviour::OnStateEnter) callback) {
  // Held by reference because a callback may clear `_state` during the loop; LateUpdate's copy of
  // the controller keeps the state itself alive.
  const AnimatorState& state = *_state;
  const float length = LengthOf(state);
  const AnimatorStateInfo info{state.name, length, length > 0 ? _timeInState / length : 0};
  for (const auto& behaviour : state.behaviours) {
    if (behaviour) engine::Guarded([&] { ((*behaviour).*callback)(this, info, 0); });
  }
}

void Animator::Apply(const Pose& pose) {
  transform()->localPosition = pose.position;
  transform()->localRotation = pose.rotation;
}

// The current state, its time and the triggers are not copied.
void Animator::CopyFrom(const Component& source, const engine::CloneMap&) {
  const auto& other = static_cast<const Animator&>(source);
  speed = other.speed;
  _controller = other._controller;
}

}  // namespace timeline
