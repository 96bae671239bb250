#pragma once

#include <span>

#include "platform/timeline/timeline_asset.h"

namespace timeline {

// When a clip plays and with what weight, once its capabilities and its neighbours are considered.
class ClipSpan {
 public:
  // `clip` is one of `track`.
  ClipSpan(const TimelineClip& clip, std::span<const TimelineClip> track);

  [[nodiscard]] double start() const { return _start; }
  // Goes on past the clip's own end when it holds.
  [[nodiscard]] bool Contains(double time) const { return time >= _start && time < _playsUntil; }

  [[nodiscard]] float WeightAt(double time) const;

 private:
  double _start;
  double _end;
  double _playsUntil;
  double _blendIn = 0;
  double _blendOut = 0;
};

}  // namespace timeline
