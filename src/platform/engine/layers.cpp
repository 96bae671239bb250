#include "platform/engine/layers.h"

#include <algorithm>

#include "platform/engine/settings.h"

namespace engine {

int LayerNumber(std::string_view name) {
  const auto names =
      Settings::GetStrings("layers", {"Default", "UI", "Background", "Pet", "PetRT"});
  const auto found = std::ranges::find(names, name);
  const auto number = static_cast<int>(found - names.begin());
  return found != names.end() && number < 32 ? number : -1;
}

}  // namespace engine
