#pragma once

#include <memory>
#include <span>

#include "platform/rendering/render_pipeline.h"
#include "presentation/rendering/camera_renderer.h"

// A minimal forward pipeline. Every camera clears its target, also of what earlier ones drew.
class MiniRenderPipeline : public rendering::RenderPipeline {
 public:
  void Render(rendering::RenderContext& context,
              std::span<const engine::Ref<rendering::Camera>> cameras) override;

 private:
  CameraRenderer _cameraRenderer;
};

// For rendering::Graphics::SelectPipeline.
class MiniRenderPipelineAsset : public rendering::RenderPipelineAsset {
 public:
  [[nodiscard]] std::unique_ptr<rendering::RenderPipeline> CreatePipeline() override;
};
