#pragma once

#include <string>
#include <typeindex>

namespace core {

// A type's name as the source spells it, with its namespaces: "FrameWork::Updater".
[[nodiscard]] std::string FullTypeName(std::type_index type);

// The same without namespaces and enclosing classes: "Updater".
[[nodiscard]] std::string SimpleTypeName(std::type_index type);

}  // namespace core
