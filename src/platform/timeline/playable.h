#pragma once

#include <memory>
#include <vector>

#include "platform/engine/object.h"

namespace timeline {

class PlayableBehaviour;

enum class PlayState { Paused = 0, Playing = 1 };

// A node of a director's graph: the mixer of a track, or one of its clips.
struct Playable {
  // May be null.
  std::shared_ptr<PlayableBehaviour> behaviour;
  // A clip is playing while the director's time lies in it, even if the director is paused.
  PlayState playState = PlayState::Paused;
  // A clip's length and the time since its start, in seconds.
  double duration = 0;
  double time = 0;
  // A clip's share in its mixer's result, from 0 to 1.
  float weight = 0;
  // A mixer's clips, in the track's order.
  std::vector<Playable> inputs;

  // Null when the behaviour is of another class.
  template <class T>
  [[nodiscard]] const T* GetBehaviour() const {
    return dynamic_cast<const T*>(behaviour.get());
  }
};

struct FrameData {
  // Playing when both the playable and its director are.
  PlayState effectivePlayState = PlayState::Paused;
};

// What a playable does. It lives as long as the graph. An exception from a callback is logged, and
// the timeline goes on.
class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;

  // Once the whole graph is there.
  virtual void OnPlayableCreate(const Playable& /*playable*/) {}
  // When the graph is played for the first time; not when it is resumed.
  virtual void OnGraphStart(const Playable& /*playable*/) {}
  // When the playable begins, and when its director is resumed while it is playing.
  virtual void OnBehaviourPlay(const Playable& /*playable*/, const FrameData& /*info*/) {}
  // When the playable ends, and when its director is paused while it is playing.
  virtual void OnBehaviourPause(const Playable& /*playable*/, const FrameData& /*info*/) {}
  // For a mixer, in every evaluation, with what its track is bound to.
  virtual void ProcessFrame(const Playable& /*playable*/,
                            const engine::Ref<engine::Object>& /*playerData*/) {}
  virtual void OnPlayableDestroy(const Playable& /*playable*/) {}
};

}  // namespace timeline
