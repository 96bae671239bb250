/*
 * Holds the running form of a timeline: for each usable track a mixer node, with one input node
 * and one ClipSpan per clip. The constructor builds all nodes before it announces them, SetRunning
 * tells the playing ones of a start or a pause, and Evaluate updates times and weights, then clip
 * states, then runs the mixers. Finish has to be called before the graph is dropped, since it
 * sends the last callbacks.
 */
#include "platform/timeline/playable_graph.h"

#include <algorithm>
#include <utility>

#include "platform/engine/console.h"
#include "platform/timeline/playable_director.h"

namespace timeline {
namespace {

std::shared_ptr<PlayableBehaviour> Instantiate(PlayableAsset* asset,
                                               const engine::Ref<engine::GameObject>& owner) {
  // Stays null without an asset; Call skips nodes that have no behaviour.
  std::shared_ptr<PlayableBehaviour> behaviour;
  if (asset) engine::Guarded([&] { behaviour = asset->CreatePlayable(owner); });
  return behaviour;
}

template <class Callback, class... Args>
void Call(const Playable& playable, Callback callback, const Args&... args) {
  if (!playable.behaviour) return;
  engine::Guarded([&] { ((*playable.behaviour).*callback)(playable, args...); });
}

void Notify(const Playable& playable, PlayState effectiveState) {
  Call(playable,
       effectiveState == PlayState::Playing ? &PlayableBehaviour::OnBehaviourPlay
                                            : &PlayableBehaviour::OnBehaviourPause,
       FrameData{effectiveState});
}

void ChangeState(Playable& playable, PlayState state) {
  // The new state is stored before the callback runs, and setting the same state again notifies
  // nobody.
  if (std::exchange(playable.playState, state) != state) Notify(playable, state);
}

}  // namespace

template <class Visit>
void PlayableGraph::ForEachPlayable(Visit visit) {
  for (Track& track : _tracks) {
    // A track's clips are visited before its mixer.
    for (Playable& clip : track.mixer.inputs) visit(clip);
    visit(track.mixer);
  }
}

template <class Visit>
void PlayableGraph::ForEachClip(Visit visit) {
  for (Track& track : _tracks) {
    // Spans and inputs are filled together in the constructor, so the same index means the same
    // clip.
    for (std::size_t i = 0; i < track.spans.size(); ++i)
      visit(track.mixer.inputs[i], track.spans[i]);
  }
}

PlayableGraph::PlayableGraph(const TimelineAsset& asset,
                             const engine::Ref<engine::GameObject>& owner) {
  for (const auto& output : asset.outputs) {
    if (output->muted || !output->CanCreateTrackMixer()) continue;
    Track track{.asset = output};
    track.mixer.behaviour = Instantiate(output.get(), owner);
    // Mixers count as playing from the beginning, so SetRunning reaches them even before the first
    // evaluation; clips begin in Evaluate.
    track.mixer.playState = PlayState::Playing;
    for (const TimelineClip& clip : output->clips) {
      track.mixer.inputs.push_back(
          {.behaviour = Instantiate(clip.asset.get(), owner), .duration = clip.duration});
      track.spans.emplace_back(clip, output->clips);
      _duration = std::max(_duration, clip.end());
    }
    _tracks.push_back(std::move(track));
  }
  // Waits until every track is in place, because adding to the vectors can move nodes that a
  // callback has been given.
  ForEachPlayable([](Playable& playable) { Call(playable, &PlayableBehaviour::OnPlayableCreate); });
}

void PlayableGraph::SetRunning(bool running) {
  _isRunning = running;
  if (running && !std::exchange(_hasStarted, true)) {
    ForEachPlayable([](Playable& playable) { Call(playable, &PlayableBehaviour::OnGraphStart); });
  }
  ForEachPlayable([&](Playable& playable) {
    // `playState` is left as it is, so pausing the director keeps track of which clips were
    // playing and resuming notifies them again.
    if (playable.playState != PlayState::Playing) return;
    Notify(playable, running ? PlayState::Playing : PlayState::Paused);
  });
}

double PlayableGraph::NextStop(double from, double to) const {
  double stop = to;
  for (const Track& track : _tracks) {
    for (const ClipSpan& span : track.spans) {
      // Only clips that would be missed need a stop. Going from 1 to 2, a clip at 1.2 to 1.5 gives
      // the stop 1.2, while one at 1.2 to 3 is still playing at 2 and gives none.
      if (span.start() > from && !span.Contains(to)) stop = std::min(stop, span.start());
    }
  }
  return stop;
}

void PlayableGraph::Evaluate(double time, const PlayableDirector& director) {
  // Ending clips are paused in a pass of their own, so every end is heard before any beginning,
  // and all times and weights are current when OnBehaviourPlay runs.
  ForEachClip([&](Playable& clip, const ClipSpan& span) {
    clip.time = time - span.start();
    clip.weight = span.WeightAt(time);
    if (!span.Contains(time)) ChangeState(clip, PlayState::Paused);
  });
  ForEachClip([&](Playable& clip, const ClipSpan& span) {
    if (span.Contains(time)) ChangeState(clip, PlayState::Playing);
  });
  // Mixers come last because they read the times and weights of their inputs. The binding is
  // looked up each time, so a changed one takes effect at the next evaluation.
  for (const Track& track : _tracks) {
    Call(track.mixer, &PlayableBehaviour::ProcessFrame, director.GetGenericBinding(track.asset));
  }
}

void PlayableGraph::Finish() {
  // Nodes still marked as playing hear OnBehaviourPause before any node hears OnPlayableDestroy.
  ForEachPlayable([](Playable& playable) { ChangeState(playable, PlayState::Paused); });
  ForEachPlayable(
      [](Playable& playable) { Call(playable, &PlayableBehaviour::OnPlayableDestroy); });
}

}  // namespace timeline
