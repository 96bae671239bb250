#pragma once

#include <compare>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/rendering/command_buffer.h"
#include "platform/rendering/culling.h"
#include "platform/rendering/drawing_settings.h"

namespace rendering {

// Turns the scene into an ordered list of commands, as a pipeline directs. Main thread only.
//
// It keeps its memory from frame to frame, so a scene that does not grow allocates nothing.
class RenderContext {
 public:
  // Replaces what `results` held.
  void Cull(const CullingParameters& parameters, CullingResults& results) const;

  void SetupCameraProperties(Camera& camera);
  // The buffer keeps its commands.
  void ExecuteCommandBuffer(const CommandBuffer& buffer);
  void DrawRenderers(const CullingResults& results, const DrawingSettings& drawing,
                     const FilteringSettings& filtering);
  void DrawSkybox(Camera& camera);

  // Hands the commands since the last call to `onSubmit`.
  void Submit();

  // For whatever carries the commands out.
  static inline core::Event<std::span<const Command>> onSubmit;

 private:
  // A criterion that is not asked for is the same in every key.
  struct SortKey {
    int sortingLayer = 0;
    int renderQueue = 0;
    int canvasOrder = 0;
    float distance = 0;
    std::string_view shader;
    // The place among the visible renderers, which settles ties.
    std::size_t index = 0;

    std::partial_ordering operator<=>(const SortKey&) const = default;
  };

  static SortKey KeyOf(const Renderer& renderer, std::size_t index, const DrawingSettings& drawing);

  std::vector<Command> _commands;
  std::vector<SortKey> _order;
};

}  // namespace rendering
