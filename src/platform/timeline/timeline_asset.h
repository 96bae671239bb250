#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/engine/game_object.h"
#include "platform/timeline/playable.h"

// Timelines and animators. Main thread only; times are seconds.
namespace timeline {

// What a clip of some class supports.
struct ClipCaps {
  // Easing in and out, and cross-fading where two clips overlap.
  bool blending = false;
  bool extrapolation = false;
};

// Content from which a director makes a playable each time it builds its graph.
class PlayableAsset : public core::Object {
 public:
  // `owner` is the director's object. The result may be null.
  [[nodiscard]] virtual std::shared_ptr<PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) = 0;

  [[nodiscard]] virtual ClipCaps clipCaps() const { return {}; }
};

// An asset's place on a track: from `start` up to, but without, its end.
struct TimelineClip {
  std::shared_ptr<PlayableAsset> asset;
  double start = 0;
  double duration = 0;
  // With the blending capability, the weight rises and falls linearly over these.
  double easeIn = 0;
  double easeOut = 0;
  // With the extrapolation capability, the clip goes on until the next one starts.
  bool holdsAfterEnd = false;

  [[nodiscard]] double end() const { return start + duration; }
};

// What an editor needs to know of a track's class. `void` stands for no restriction on the clips,
// and for no bound object.
struct TrackTraits {
  std::type_index clipType = typeid(void);
  std::type_index bindingType = typeid(void);
  core::Vector3 color{1};
};

// A row of clips. This class itself has no mixer, and serves clips that act on their own.
class TrackAsset : public PlayableAsset {
 public:
  std::string name;
  // A muted track is left out of the graph.
  bool muted = false;
  std::vector<TimelineClip> clips;

  // Appends a clip with a new asset, which is constructed from `args`.
  template <std::derived_from<PlayableAsset> T, class... Args>
  std::shared_ptr<T> CreateClip(double start, double duration, Args&&... args) {
    auto asset = std::make_shared<T>(std::forward<Args>(args)...);
    clips.push_back({.asset = asset, .start = start, .duration = duration});
    return asset;
  }

  [[nodiscard]] virtual TrackTraits traits() const { return {}; }

  // False leaves the track out of the graph.
  [[nodiscard]] virtual bool CanCreateTrackMixer() const { return !clips.empty(); }

  // A track's playable is its mixer, which gets one input for each clip.
  [[nodiscard]] std::shared_ptr<PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& /*owner*/) override {
    return nullptr;
  }
};

struct TimelineAsset {
  // The tracks, in the order in which they are evaluated. None is null.
  std::vector<std::shared_ptr<TrackAsset>> outputs;

  template <std::derived_from<TrackAsset> T = TrackAsset>
  std::shared_ptr<T> CreateTrack(const std::string& name = {}) {
    auto track = std::make_shared<T>();
    track->name = name;
    outputs.push_back(track);
    return track;
  }
};

}  // namespace timeline
