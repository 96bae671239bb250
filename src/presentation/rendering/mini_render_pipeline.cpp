/*
 * Passes the cameras that are set, in the order given, to one CameraRenderer that the pipeline
 * keeps between frames.
 */
#include "presentation/rendering/mini_render_pipeline.h"

void MiniRenderPipeline::Render(rendering::RenderContext& context,
                                std::span<const engine::Ref<rendering::Camera>> cameras) {
  for (const engine::Ref<rendering::Camera>& camera : cameras) {
    if (camera) _cameraRenderer.Render(context, *camera);
  }
}

std::unique_ptr<rendering::RenderPipeline> MiniRenderPipelineAsset::CreatePipeline() {
  return std::make_unique<MiniRenderPipeline>();
}
