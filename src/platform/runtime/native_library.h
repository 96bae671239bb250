#pragma once

#include <string>

#include "platform/core/error.h"

namespace runtime {

struct NativeLibraryError : core::Error {
  using core::Error::Error;
};

// The address of a C function in "lib<library>.so", which is looked for where the system looks for
// libraries and is never unloaded once a function was found in it. Throws NativeLibraryError, which
// says what is missing, and then holds nothing of the library open. Any thread may call this.
[[nodiscard]] void* FindNativeSymbol(const std::string& library, const std::string& name);

template <class Signature>
[[nodiscard]] Signature* FindNativeFunction(const std::string& library, const std::string& name) {
  return reinterpret_cast<Signature*>(FindNativeSymbol(library, name));
}

}  // namespace runtime
