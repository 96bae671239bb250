#pragma once

#include <string_view>

namespace engine {

// The number of the object layer of that name, or -1. The names are the setting "layers", in
// the order of their numbers from 0 to 31.
[[nodiscard]] int LayerNumber(std::string_view name);

}  // namespace engine
