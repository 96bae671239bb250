#pragma once

#include <array>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/engine/object.h"

namespace rendering {

class Renderer;

// What a camera can see.
struct CullingParameters {
  // The six sides of its view, each as (normal, offset) with the unit normal pointing inwards.
  std::array<core::Vector4, 6> planes{};
  int layerMask = -1;
};

struct CullingResults {
  // In the order in which they were enabled.
  std::vector<engine::Ref<Renderer>> visible;
};

// Whether a mask has the bit of an object layer. A number outside 0 to 31 is in no mask.
[[nodiscard]] constexpr bool HasLayer(int mask, int layer) {
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) >> layer & 1U) != 0;
}

}  // namespace rendering
