/*
 * Draws one camera's frame in a fixed sequence: cull, set up and clear, opaque objects, skybox,
 * transparent objects, submit. The culling results and the command buffer are members that the
 * steps share, so the steps depend on their order.
 */
#include "presentation/rendering/camera_renderer.h"

#include <array>

using rendering::Camera;
using rendering::RenderContext;
using rendering::SortingCriteria;

namespace {

constexpr std::array<std::string_view, 2> kPassNames = {"SRPDefaultUnlit", "ForwardBase"};

}  // namespace

void CameraRenderer::Render(RenderContext& context, Camera& camera) {
  PrepareBuffer();
  // Without culling parameters the frame ends here, before anything is drawn or submitted.
  if (!Cull(context, camera)) return;
  Setup(context, camera);
  DrawOpaque(context, camera);
  DrawSkybox(context, camera);
  // Transparent objects blend with what is already in the target, so they come after the opaque
  // ones and the skybox.
  DrawTransparent(context, camera);
  Submit(context);
}

void CameraRenderer::PrepareBuffer() { _buffer.Clear(); }

bool CameraRenderer::Cull(RenderContext& context, const Camera& camera) {
  const auto parameters = camera.GetCullingParameters();
  if (!parameters) return false;
  _cullingParams = *parameters;
  context.Cull(_cullingParams, _cullingResults);
  return true;
}

void CameraRenderer::Setup(RenderContext& context, Camera& camera) {
  context.SetupCameraProperties(camera);
  _buffer.ClearRenderTarget(true, true, core::Color(0));
  context.ExecuteCommandBuffer(_buffer);
  // Submit executes this same buffer again. If the clear command stayed in it, it would wipe the
  // frame after the drawing.
  _buffer.Clear();
}

void CameraRenderer::DrawOpaque(RenderContext& context, const Camera& camera) {
  context.DrawRenderers(_cullingResults, {camera, SortingCriteria::kCommonOpaque, kPassNames},
                        {.queues = rendering::kOpaqueQueues});
}

void CameraRenderer::DrawSkybox(RenderContext& context, Camera& camera) {
  context.DrawSkybox(camera);
}

void CameraRenderer::DrawTransparent(RenderContext& context, const Camera& camera) {
  context.DrawRenderers(_cullingResults, {camera, SortingCriteria::kCommonTransparent, kPassNames},
                        {.queues = rendering::kTransparentQueues});
}

void CameraRenderer::Submit(RenderContext& context) {
  context.ExecuteCommandBuffer(_buffer);
  context.Submit();
}
