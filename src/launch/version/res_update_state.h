#pragma once

namespace FrameWork {

// The outcome of the version check and of the resource update.
enum class ResUpdateState {
  None = 0,
  NoUpdate = 1,
  UpdateSuccess = 2,
  UpdateFail = 3,
  NeedRecheck = 4,  // within the version check: look at the same reply again
};

}  // namespace FrameWork
