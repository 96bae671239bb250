/*
 * Turns the mangled names of the Itanium C++ ABI into readable ones, keeping the raw name when
 * that fails.
 */
#include "platform/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

std::string FullTypeName(std::type_index type) {
  // The demangler allocates its result with malloc, hence std::free.
  const std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
  return name ? name.get() : type.name();
}

std::string SimpleTypeName(std::type_index type) {
  std::string name = FullTypeName(type);
  // Searches only before the first '<', so "std::vector<a::B>" becomes "vector<a::B>".
  const std::size_t scope = name.rfind("::", name.find('<'));
  if (scope != std::string::npos) name.erase(0, scope + 2);
  return name;
}

}  // namespace core
