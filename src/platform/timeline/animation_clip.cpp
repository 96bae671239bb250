/*
 * Interpolates poses, and samples a clip by blending the two keyframes around a time.
 */
#include "platform/timeline/animation_clip.h"

#include <glm/common.hpp>
#include <glm/ext/quaternion_common.hpp>

#include <algorithm>

namespace timeline {

Pose Blend(const Pose& from, const Pose& to, float fraction) {
  return {glm::mix(from.position, to.position, fraction),
          glm::slerp(from.rotation, to.rotation, fraction)};
}

std::optional<Pose> AnimationClip::Sample(float time) const {
  if (keyframes.empty()) return std::nullopt;
  // Finds the first keyframe strictly later than `time`, so the divisor below is above zero even
  // if keyframes share a time. Between keyframes at 1 and 3, time 1.5 gives the fraction 0.25.
  const auto next = std::ranges::upper_bound(keyframes, time, {}, &Keyframe::time);
  if (next == keyframes.begin()) return next->pose;
  const Keyframe& last = *std::prev(next);
  if (next == keyframes.end()) return last.pose;
  return Blend(last.pose, next->pose, (time - last.time) / (next->time - last.time));
}

}  // namespace timeline
