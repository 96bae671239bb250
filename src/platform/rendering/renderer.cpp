#include "platform/rendering/renderer.h"

#include <glm/common.hpp>

#include <algorithm>

#include "platform/engine/transform.h"

namespace rendering {
namespace {

std::vector<Renderer*> enabledRenderers;

}  // namespace

const std::vector<Renderer*>& Renderer::all() { return enabledRenderers; }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  _material = std::move(material);
  _ownsMaterial = false;
}

const std::shared_ptr<Material>& Renderer::material() {
  if (_material && !_ownsMaterial) {
    _material = std::make_shared<Material>(*_material);
    _ownsMaterial = true;
  }
  return _material;
}

Sphere Renderer::bounds() const {
  const core::Vector3 scale = glm::abs(transform()->worldScale());
  return {transform()->TransformPoint(localBounds.center),
          localBounds.radius * std::max({scale.x, scale.y, scale.z})};
}

void Renderer::OnEnable() { enabledRenderers.push_back(this); }

void Renderer::OnDisable() { std::erase(enabledRenderers, this); }

void Renderer::CopyFrom(const Component& source, const engine::CloneMap&) {
  const auto& other = static_cast<const Renderer&>(source);
  RendererSettings::operator=(other);
  setSharedMaterial(other._material);
  // The source goes on changing its own material in place.
  if (other._ownsMaterial) material();
}

}  // namespace rendering
