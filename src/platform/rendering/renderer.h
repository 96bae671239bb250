#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/engine/component.h"
#include "platform/rendering/material.h"

namespace rendering {

struct Sphere {
  core::Vector3 center{0};
  float radius = 0.5f;
};

struct RendererSettings {
  // Encloses the object, in its own space.
  Sphere localBounds;
  int sortingLayer = 0;
  int canvasOrder = 0;
  std::uint32_t renderingLayerMask = 1;
  bool hasMotionVectors = false;
};

// Makes its object something that cameras draw, for as long as it is active and enabled.
class Renderer : public engine::Component, public RendererSettings {
 public:
  // The active and enabled renderers, in the order in which they became so.
  [[nodiscard]] static const std::vector<Renderer*>& all();

  // What it draws with, which other renderers may use too. May be null.
  [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
  void setSharedMaterial(std::shared_ptr<Material> material);

  // The same, after replacing it once by a copy that is this renderer's alone.
  const std::shared_ptr<Material>& material();

  // In the world.
  [[nodiscard]] Sphere bounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  std::shared_ptr<Material> _material;
  bool _ownsMaterial = false;
};

}  // namespace rendering
