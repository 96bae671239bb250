/*
 * Drives a PlayableGraph from the frame loop. Play, Pause and Stop only record what is wanted and
 * then call Settle, which creates, starts, pauses or finishes the graph to match. While graph
 * callbacks run, `_isInsideGraph` makes a nested Settle return at once, and the outer call catches
 * up afterwards, so the graph is not destroyed under its own callbacks.
 */
#include "platform/timeline/playable_director.h"

#include <utility>

#include "platform/core/scope_exit.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/time.h"

namespace timeline {
namespace {

[[maybe_unused]] const core::Type& kType = engine::RegisterEngineType<PlayableDirector>();

}  // namespace

void PlayableDirector::setPlayableAsset(std::shared_ptr<TimelineAsset> asset) {
  _asset = std::move(asset);
  Stop();
}

engine::Ref<engine::Object> PlayableDirector::GetGenericBinding(
    const std::shared_ptr<TrackAsset>& track) const {
  const auto found = _bindings.find(track);
  return found == _bindings.end() ? nullptr : found->second;
}

void PlayableDirector::SetGenericBinding(const std::shared_ptr<TrackAsset>& track,
                                         const engine::Ref<engine::Object>& binding) {
  _bindings[track] = binding;
}

void PlayableDirector::setTime(double time) {
  // Negative times and NaN both become 0.
  _time = time > 0 ? time : 0;
  _isTimeEvaluated = false;
}

void PlayableDirector::Play() {
  if (!_asset) return;
  _state = PlayState::Playing;
  Settle();
}

void PlayableDirector::Pause() {
  _state = PlayState::Paused;
  Settle();
}

void PlayableDirector::Stop() {
  _state = PlayState::Paused;
  _isGraphStopped = true;
  setTime(0);
  Settle();
}

void PlayableDirector::Update() {
  if (_state != PlayState::Playing) return;
  // After a start or a seek the time has not been evaluated yet, so the first update adds nothing
  // and shows exactly that time.
  const double target = _time + (_isTimeEvaluated ? engine::Time::deltaTime() : 0);
  do {
    _time = _graph->NextStop(_time, target);
    if (_time >= _graph->duration()) return Stop();
    // A callback may pause, stop or seek in here; the loop condition then gives up the rest of
    // this frame's time.
    Evaluate();
  } while (_state == PlayState::Playing && _isTimeEvaluated && _time < target);
}

void PlayableDirector::Evaluate() {
  // Set before the callbacks run, so that a seek from one of them can clear it again.
  _isTimeEvaluated = true;
  _isInsideGraph = true;
  _graph->Evaluate(_time, *this);
  _isInsideGraph = false;
  Settle();
}

void PlayableDirector::Settle() {
  if (std::exchange(_isInsideGraph, true)) return;
  const core::ScopeExit leave([this] { _isInsideGraph = false; });
  // Each step can run callbacks that change what is wanted, so this repeats until nothing differs.
  // Stopping comes first: Stop and then Play inside one callback finishes the old graph before a
  // new one is built.
  while (true) {
    const bool isPlaying = _state == PlayState::Playing;
    if (std::exchange(_isGraphStopped, false)) {
      if (const auto graph = std::exchange(_graph, nullptr)) graph->Finish();
    } else if (!_graph && isPlaying) {
      const auto asset = _asset;
      _graph = std::make_unique<PlayableGraph>(*asset, gameObject());
    } else if (_graph && _graph->isRunning() != isPlaying) {
      _graph->SetRunning(isPlaying);
    } else {
      return;
    }
  }
}

void PlayableDirector::CopyFrom(const Component& source, const engine::CloneMap& copies) {
  const auto& other = static_cast<const PlayableDirector&>(source);
  _asset = other._asset;
  // Tracks are shared with the source, while bindings go through `copies`. Play state, time and
  // graph are not carried over.
  for (const auto& [track, binding] : other._bindings) _bindings[track] = copies(binding);
}

}  // namespace timeline
