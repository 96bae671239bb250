#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rendering {

// Bits that choose what decides the order of drawing. Whichever are set, they rank as listed here.
struct SortingCriteria {
  static constexpr unsigned kSortingLayer = 1;
  static constexpr unsigned kRenderQueue = 2;
  static constexpr unsigned kCanvasOrder = 32;
  static constexpr unsigned kBackToFront = 4;
  // By bands of distance, each twice as deep as the one before, so that the next bit has a say.
  static constexpr unsigned kQuantizedFrontToBack = 8;
  // Keeps the users of one shader together.
  static constexpr unsigned kOptimizeStateChanges = 16;

  static constexpr unsigned kCommonOpaque =
      kSortingLayer | kRenderQueue | kCanvasOrder | kQuantizedFrontToBack | kOptimizeStateChanges;
  static constexpr unsigned kCommonTransparent =
      kSortingLayer | kRenderQueue | kBackToFront | kOptimizeStateChanges;
};

class Camera;

struct DrawingSettings {
  // What distances are measured from.
  const Camera& camera;
  unsigned sortingCriteria = 0;
  // An object is drawn once for each of these that its shader has, in this order.
  std::span<const std::string_view> passNames;
};

// Both ends belong to it.
struct RenderQueueRange {
  int lowest = 0;
  int highest = 0;
};

inline constexpr RenderQueueRange kOpaqueQueues{0, 2500};
inline constexpr RenderQueueRange kTransparentQueues{2501, 5000};

struct FilteringSettings {
  RenderQueueRange queues;
  int layerMask = -1;
  std::uint32_t renderingLayerMask = UINT32_MAX;
  bool excludesMotionVectorObjects = false;
};

}  // namespace rendering
