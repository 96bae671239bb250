#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/engine/component.h"
#include "platform/rendering/culling.h"

namespace rendering {

// A part of the screen, in fractions of its size, from the bottom left.
struct Viewport {
  core::Vector2 origin{0};
  core::Vector2 size{1};
};

struct CameraSettings {
  Viewport viewport;
  // Cameras render in ascending order of this.
  float depth = 0;
  // The object layers that the camera sees, one bit each.
  int cullingMask = -1;

  bool orthographic = false;
  // Half the height of an orthographic view, in world units.
  float orthographicSize = 5;
  // The vertical angle of a perspective view, in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
};

// Looks along its transform's z axis, with x to the right and y up, whatever its scale. Screen
// points are in pixels from the bottom left.
class Camera : public engine::Component, public CameraSettings {
 public:
  static constexpr std::string_view kMainTag = "MainCamera";

  // The active and enabled cameras, in the order in which they became so.
  [[nodiscard]] static const std::vector<engine::Ref<Camera>>& all();
  // The first of them whose object is tagged kMainTag, or null.
  [[nodiscard]] static engine::Ref<Camera> main();

  // z is the distance in front of the camera.
  [[nodiscard]] core::Vector3 WorldToScreenPoint(core::Vector3 point) const;

  // Nothing for a camera that can see nothing, as with an empty viewport.
  [[nodiscard]] std::optional<CullingParameters> GetCullingParameters() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  // Half the width and height of the view at a distance, in world units.
  [[nodiscard]] core::Vector2 HalfExtentAt(float distance) const;
};

}  // namespace rendering
