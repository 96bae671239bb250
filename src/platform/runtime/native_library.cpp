#include "platform/runtime/native_library.h"

#include <dlfcn.h>

#include "platform/core/format.h"

namespace runtime {

void* FindNativeSymbol(const std::string& library, const std::string& name) {
  void* handle = dlopen(("lib" + library + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    throw NativeLibraryError(
        core::Format("The native library {0} cannot be loaded: {1}", library, dlerror()));
  }
  void* symbol = dlsym(handle, name.c_str());
  if (!symbol) {
    // Each attempt opens the library once more, and only one that finds its function keeps it.
    dlclose(handle);
    throw NativeLibraryError(
        core::Format("The native library {0} has no function {1}", library, name));
  }
  return symbol;
}

}  // namespace runtime
