#pragma once

#include <memory>
#include <span>

#include "platform/core/object.h"
#include "platform/engine/object.h"

namespace rendering {

class Camera;
class RenderContext;

// Decides how the cameras of a frame are drawn.
class RenderPipeline {
 public:
  virtual ~RenderPipeline() = default;

  // Gets the active and enabled cameras, in ascending order of depth.
  virtual void Render(RenderContext& context, std::span<const engine::Ref<Camera>> cameras) = 0;
};

class RenderPipelineAsset : public core::Object {
 public:
  [[nodiscard]] virtual std::unique_ptr<RenderPipeline> CreatePipeline() = 0;
};

// Runs the selected pipeline in the render step of every frame. Main thread only.
class Graphics {
 public:
  // Replaces the pipeline by a new one from the asset. At first, and after a null, there is none.
  static void SelectPipeline(const std::shared_ptr<RenderPipelineAsset>& asset);

  // Releases the pipeline, so that nothing draws a scene that is being taken down.
  static void OnApplicationQuit();
};

}  // namespace rendering
