#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/type_builder.h"
#include "platform/core/type_name.h"
#include "platform/engine/component.h"

namespace engine {

// The module, and the namespace, under which reflection knows the engine's own types.
inline constexpr std::string_view kEngineModule = "ZentuEngine";

// Registers a class of the platform layer as "ZentuEngine.<its simple name>".
template <class T, class Base = Component>
const core::Type& RegisterEngineType() {
  const std::string name = std::string(kEngineModule) + '.' + core::SimpleTypeName(typeid(T));
  return core::Module::Named(kEngineModule).Add(core::TypeBuilder<T, Base>(name));
}

}  // namespace engine
