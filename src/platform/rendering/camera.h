#pragma once

#include <optional>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/engine/component.h"

namespace rendering {

// What a camera can see.
struct CullingParameters {
  core::Matrix4x4 worldToClip{1};
  int cullingMask = -1;
};

// Looks along its transform's z axis, with a perspective. Screen points are pixels from the bottom
// left.
class Camera : public engine::Component {
 public:
  static constexpr const char* kMainTag = "MainCamera";

  // The enabled cameras, in the order of their depth; and the first of them tagged "MainCamera".
  [[nodiscard]] static std::vector<engine::Ref<Camera>> all();
  [[nodiscard]] static engine::Ref<Camera> main();

  // The part of the screen, from 0 to 1.
  core::Vector2 viewportOrigin{0};
  core::Vector2 viewportSize{1};
  // Vertical, in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // One bit for each layer.
  int cullingMask = -1;
  float depth = 0;

  // Nothing when the viewport or the range is empty.
  [[nodiscard]] std::optional<CullingParameters> TryGetCullingParameters() const;

  // z is the distance in front of the camera.
  [[nodiscard]] core::Vector3 WorldToScreenPoint(core::Vector3 point) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;
};

}  // namespace rendering
