#include "platform/rendering/render_context.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/scope_exit.h"
#include "platform/engine/game_object.h"

namespace rendering {
namespace {

// Bounds that are not a number are nowhere, and so never reach the sort.
bool IsInView(const Sphere& bounds, const CullingParameters& parameters) {
  return std::ranges::all_of(parameters.planes, [&](const core::Vector4& plane) {
    return glm::dot(core::Vector3(plane), bounds.center) + plane.w >= -bounds.radius;
  });
}

bool Passes(const Renderer& renderer, const FilteringSettings& filtering) {
  const Material* material = renderer.sharedMaterial().get();
  return material && material->shader && material->renderQueue >= filtering.queues.lowest &&
         material->renderQueue <= filtering.queues.highest &&
         HasLayer(filtering.layerMask, renderer.gameObject()->layer) &&
         (renderer.renderingLayerMask & filtering.renderingLayerMask) != 0 &&
         !(renderer.hasMotionVectors && filtering.excludesMotionVectorObjects);
}

float DistanceFrom(const Camera& camera, core::Vector3 point) {
  const core::Vector3 offset = point - camera.transform()->position();
  if (!camera.orthographic) return glm::length(offset);
  return glm::dot(offset, camera.transform()->rotation() * core::Vector3(0, 0, 1));
}

}  // namespace

void RenderContext::Cull(const CullingParameters& parameters, CullingResults& results) const {
  results.visible.clear();
  for (Renderer* renderer : Renderer::all()) {
    if (HasLayer(parameters.layerMask, renderer->gameObject()->layer) &&
        IsInView(renderer->bounds(), parameters)) {
      results.visible.emplace_back(renderer);
    }
  }
}

void RenderContext::SetupCameraProperties(Camera& camera) {
  _commands.emplace_back(SetUpCamera{&camera});
}

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
  _commands.insert(_commands.end(), buffer.commands().begin(), buffer.commands().end());
}

RenderContext::SortKey RenderContext::KeyOf(const Renderer& renderer, std::size_t index,
                                            const DrawingSettings& drawing) {
  const auto sortsBy = [&](unsigned bit) { return (drawing.sortingCriteria & bit) != 0; };
  const Material& material = *renderer.sharedMaterial();
  const float distance = DistanceFrom(drawing.camera, renderer.bounds().center);

  SortKey key{.index = index};
  if (sortsBy(SortingCriteria::kSortingLayer)) key.sortingLayer = renderer.sortingLayer;
  if (sortsBy(SortingCriteria::kRenderQueue)) key.renderQueue = material.renderQueue;
  if (sortsBy(SortingCriteria::kCanvasOrder)) key.canvasOrder = renderer.canvasOrder;
  if (sortsBy(SortingCriteria::kBackToFront)) {
    key.distance = -distance;
  } else if (sortsBy(SortingCriteria::kQuantizedFrontToBack)) {
    key.distance = std::logb(std::max(distance, 1.0f));
  }
  if (sortsBy(SortingCriteria::kOptimizeStateChanges)) key.shader = material.shader->name;
  return key;
}

void RenderContext::DrawRenderers(const CullingResults& results, const DrawingSettings& drawing,
                                  const FilteringSettings& filtering) {
  _order.clear();
  for (std::size_t index = 0; index < results.visible.size(); ++index) {
    const Renderer* renderer = results.visible[index].get();
    if (renderer && Passes(*renderer, filtering))
      _order.push_back(KeyOf(*renderer, index, drawing));
  }
  std::ranges::sort(_order);

  for (const SortKey& key : _order) {
    const engine::Ref<Renderer>& renderer = results.visible[key.index];
    const std::vector<std::string>& passes = renderer->sharedMaterial()->shader->passes;
    for (const std::string_view name : drawing.passNames) {
      const auto pass = std::ranges::find(passes, name);
      if (pass == passes.end()) continue;
      _commands.emplace_back(DrawRenderer{renderer, static_cast<int>(pass - passes.begin())});
    }
  }
}

void RenderContext::DrawSkybox(Camera& camera) { _commands.emplace_back(DrawSky{&camera}); }

void RenderContext::Submit() {
  const core::ScopeExit forget([this] { _commands.clear(); });
  onSubmit(_commands);
}

}  // namespace rendering
