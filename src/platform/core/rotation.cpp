#include "platform/core/rotation.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace core {
namespace {

// Below this cosine of the pitch, single precision cannot tell yaw from roll.
constexpr float kVertical = 1e-4f;

Quaternion Turn(float radians, Vector3 axis) { return glm::angleAxis(radians, axis); }

float PositiveDegrees(float radians) {
  const float degrees = glm::degrees(radians);
  return degrees < 0 ? std::fmod(degrees + 360, 360.0f) : degrees;
}

}  // namespace

Quaternion FromEulerAngles(Vector3 angles) {
  const Vector3 radians = glm::radians(angles);
  return Turn(radians.y, {0, 1, 0}) * Turn(radians.x, {1, 0, 0}) * Turn(radians.z, {0, 0, 1});
}

Vector3 ToEulerAngles(Quaternion rotation) {
  const glm::mat3 axes = glm::mat3_cast(glm::normalize(rotation));
  const Vector3 right = axes[0];
  const Vector3 up = axes[1];
  const Vector3 forward = axes[2];

  const float level = std::hypot(forward.x, forward.z);
  const bool isVertical = level < kVertical;
  const float pitch = std::atan2(-forward.y, level);
  const float yaw = isVertical ? std::atan2(-right.z, right.x) : std::atan2(forward.x, forward.z);
  const float roll = isVertical ? 0 : std::atan2(right.y, up.y);
  return {PositiveDegrees(pitch), PositiveDegrees(yaw), PositiveDegrees(roll)};
}

Quaternion LookRotation(Vector3 direction) {
  const float pitch = std::atan2(-direction.y, std::hypot(direction.x, direction.z));
  return Turn(std::atan2(direction.x, direction.z), {0, 1, 0}) * Turn(pitch, {1, 0, 0});
}

}  // namespace core
