#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace timeline {

// A place relative to the parent.
struct Pose {
  core::Vector3 position{0};
  core::Quaternion rotation{1, 0, 0, 0};
};

// `from` at 0 and `to` at 1.
[[nodiscard]] Pose Blend(const Pose& from, const Pose& to, float fraction);

struct Keyframe {
  float time = 0;
  Pose pose;
};

// How an object moves. Times are seconds.
struct AnimationClip {
  std::string name;
  float length = 0;
  // In the order of their times.
  std::vector<Keyframe> keyframes;

  // Before the first keyframe and after the last, their poses hold. Nothing without keyframes.
  [[nodiscard]] std::optional<Pose> Sample(float time) const;
};

}  // namespace timeline
