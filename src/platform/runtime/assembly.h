#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/error.h"
#include "platform/core/reflection.h"

namespace runtime {

// Why an assembly was refused.
struct LoadError : core::Error {
  using Error::Error;
};

// Code that runs in this process, with the types that it registered: the application itself, or a
// shared object that was loaded from bytes (see assembly_entry.h). An assembly is never unloaded,
// so a pointer to one stays valid. Any thread may use all of this.
class Assembly {
 public:
  Assembly(const Assembly&) = delete;
  Assembly& operator=(const Assembly&) = delete;

  // Runs the image's code, so the caller vouches for it. The assemblies that it links against must
  // be loaded already. The same bytes give the same assembly again; other bytes under its name are
  // refused, so that the code of two releases never mixes. Throws LoadError.
  static const Assembly& Load(core::ByteView image);

  // The application's own first, then in the order of loading. Does not wait for a load.
  [[nodiscard]] static std::vector<const Assembly*> Loaded();

  // The soname without the ending ".dll.bytes". Reflection knows its module by the same name.
  [[nodiscard]] const std::string& name() const { return _types.name(); }

  // Null when the assembly has no such type.
  [[nodiscard]] const core::Type* FindType(std::string_view fullName) const {
    return _types.FindType(fullName);
  }

 private:
  class Domain;

  explicit Assembly(const core::Module& types) : _types(types) {}

  const core::Module& _types;
};

}  // namespace runtime
