#pragma once

#include <string>

#include "platform/core/bytes.h"

namespace runtime {

// Checks that `image` is a whole ELF shared object for this machine, and returns its soname.
// Throws FormatError with the reason. It runs and maps nothing, and accepts any bytes.
//
// The system's loader maps a file without looking at its size: a truncated one kills the process.
[[nodiscard]] std::string CheckSharedObject(core::ByteView image);

}  // namespace runtime
