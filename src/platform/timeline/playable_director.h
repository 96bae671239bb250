#pragma once

#include <map>
#include <memory>

#include "platform/engine/component.h"
#include "platform/timeline/playable_graph.h"

namespace timeline {

// Plays a timeline on the frames' scaled time, and stops at its end or when it is disabled. No clip
// is skipped: one that is shorter than a frame is evaluated at its start.
//
// A behaviour may call any of this from its callback. The state and the time change at once; the
// graph follows when the evaluation under way is complete.
class PlayableDirector : public engine::Component {
 public:
  // May be null. Setting it stops the director.
  [[nodiscard]] const std::shared_ptr<TimelineAsset>& playableAsset() const { return _asset; }
  void setPlayableAsset(std::shared_ptr<TimelineAsset> asset);

  // What a track's mixer acts on. Null when there is nothing, or it has been destroyed.
  [[nodiscard]] engine::Ref<engine::Object> GetGenericBinding(
      const std::shared_ptr<TrackAsset>& track) const;
  void SetGenericBinding(const std::shared_ptr<TrackAsset>& track,
                         const engine::Ref<engine::Object>& binding);

  [[nodiscard]] PlayState state() const { return _state; }

  // Setting it seeks: the next evaluation is at exactly that time.
  [[nodiscard]] double time() const { return _time; }
  void setTime(double time);

  // Builds the graph unless there is one, and plays from the current time. Needs an asset.
  void Play();
  void Pause();
  // Destroys the graph and rewinds.
  void Stop();

 protected:
  void Update() override;
  void OnDisable() override { Stop(); }
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  void Evaluate();
  // Brings the graph in line with the calls so far.
  void Settle();

  std::shared_ptr<TimelineAsset> _asset;
  std::map<std::shared_ptr<TrackAsset>, engine::Ref<engine::Object>> _bindings;
  std::unique_ptr<PlayableGraph> _graph;
  PlayState _state = PlayState::Paused;
  double _time = 0;
  bool _isTimeEvaluated = false;
  bool _isGraphStopped = false;
  bool _isInsideGraph = false;
};

}  // namespace timeline
