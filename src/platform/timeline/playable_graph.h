#pragma once

#include <memory>
#include <vector>

#include "platform/timeline/clip_span.h"
#include "platform/timeline/playable.h"
#include "platform/timeline/timeline_asset.h"

namespace timeline {

class PlayableDirector;

// The playables of one run of a timeline, and the calls of their behaviours. Later changes to the
// asset do not reach it. Its director sees to it that no call is made from inside another.
class PlayableGraph {
 public:
  PlayableGraph(const TimelineAsset& asset, const engine::Ref<engine::GameObject>& owner);

  // Where the last clip ends.
  [[nodiscard]] double duration() const { return _duration; }

  [[nodiscard]] bool isRunning() const { return _isRunning; }
  void SetRunning(bool running);

  // `to`, or the start of the first clip that a step from `from` to there would jump over.
  [[nodiscard]] double NextStop(double from, double to) const;

  // Ends the clips that `time` has left, begins those it has entered, then runs the mixers.
  void Evaluate(double time, const PlayableDirector& director);

  // Ends whatever is playing, and tells every behaviour that it is being destroyed.
  void Finish();

 private:
  struct Track {
    std::shared_ptr<TrackAsset> asset;
    Playable mixer;
    // One for each of the mixer's inputs.
    std::vector<ClipSpan> spans;
  };

  // Each track's clips, then its mixer.
  template <class Visit>
  void ForEachPlayable(Visit visit);
  template <class Visit>
  void ForEachClip(Visit visit);

  std::vector<Track> _tracks;
  double _duration = 0;
  bool _isRunning = false;
  bool _hasStarted = false;
};

}  // namespace timeline
