#pragma once

#include "platform/core/geometry.h"

// Space has x to the right, y up and z forward. Euler angles are degrees, and turn about the fixed
// axes z, x and y in that order: roll, then pitch, then yaw. A yaw of 90 turns forward into right;
// a pitch of 90 turns it down.
namespace core {

[[nodiscard]] Quaternion FromEulerAngles(Vector3 angles);

// Each from 0 up to 360. Looking straight up or down, all the turn is yaw and none is roll.
[[nodiscard]] Vector3 ToEulerAngles(Quaternion rotation);

// Turns forward into `direction`, without roll.
[[nodiscard]] Quaternion LookRotation(Vector3 direction);

}  // namespace core
