#pragma once

#include <string>
#include <string_view>

#include "platform/rendering/render_context.h"

// Draws one camera after another: clears the target, then the opaque objects, the sky and the
// transparent objects. Shaders take part through the passes "SRPDefaultUnlit" and "ForwardBase".
class CameraRenderer {
 public:
  // A camera that can see nothing draws and submits nothing.
  void Render(rendering::RenderContext& context, rendering::Camera& camera);

 private:
  static constexpr std::string_view _bufferName = "Mini Render Camera";

  void PrepareBuffer();
  [[nodiscard]] bool Cull(rendering::RenderContext& context, const rendering::Camera& camera);
  void Setup(rendering::RenderContext& context, rendering::Camera& camera);
  void DrawOpaque(rendering::RenderContext& context, const rendering::Camera& camera);
  void DrawSkybox(rendering::RenderContext& context, rendering::Camera& camera);
  void DrawTransparent(rendering::RenderContext& context, const rendering::Camera& camera);
  void Submit(rendering::RenderContext& context);

  rendering::CommandBuffer _buffer{std::string(_bufferName)};
  rendering::CullingParameters _cullingParams;
  rendering::CullingResults _cullingResults;
};
