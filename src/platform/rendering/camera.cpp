#include "platform/rendering/camera.h"

#include <glm/ext/quaternion_common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace rendering {
namespace {

std::vector<engine::Ref<Camera>> enabledCameras;

core::Vector2 ScreenSize() {
  const engine::Resolution resolution = engine::Screen::resolution();
  return {resolution.width, resolution.height};
}

// What has no extent maps to its middle.
core::Vector2 Fraction(core::Vector2 value, core::Vector2 extent) {
  return {extent.x == 0 ? 0 : value.x / extent.x, extent.y == 0 ? 0 : value.y / extent.y};
}

}  // namespace

const std::vector<engine::Ref<Camera>>& Camera::all() { return enabledCameras; }

engine::Ref<Camera> Camera::main() {
  for (const engine::Ref<Camera>& camera : enabledCameras) {
    if (camera->gameObject()->tag == kMainTag) return camera;
  }
  return nullptr;
}

core::Vector2 Camera::HalfExtentAt(float distance) const {
  const core::Vector2 pixels = viewport.size * ScreenSize();
  const float aspect = pixels.y == 0 ? 1 : pixels.x / pixels.y;
  const float halfHeight =
      orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) / 2);
  return {halfHeight * aspect, halfHeight};
}

core::Vector3 Camera::WorldToScreenPoint(core::Vector3 point) const {
  const core::Vector3 seen =
      glm::conjugate(transform()->rotation()) * (point - transform()->position());
  const core::Vector2 inView = (Fraction(core::Vector2(seen), HalfExtentAt(seen.z)) + 1.0f) / 2.0f;
  return {(viewport.origin + inView * viewport.size) * ScreenSize(), seen.z};
}

std::optional<CullingParameters> Camera::GetCullingParameters() const {
  const core::Vector2 pixels = viewport.size * ScreenSize();
  if (pixels.x <= 0 || pixels.y <= 0 || farClipPlane <= nearClipPlane) return std::nullopt;

  const core::Vector2 base = HalfExtentAt(0);
  const core::Vector2 slope = HalfExtentAt(1) - base;
  CullingParameters parameters{
      .planes = {{{1, 0, slope.x, base.x},
                  {-1, 0, slope.x, base.x},
                  {0, 1, slope.y, base.y},
                  {0, -1, slope.y, base.y},
                  {0, 0, 1, -nearClipPlane},
                  {0, 0, -1, farClipPlane}}},
      .layerMask = cullingMask,
  };
  const core::Quaternion rotation = transform()->rotation();
  const core::Vector3 position = transform()->position();
  for (core::Vector4& plane : parameters.planes) {
    plane /= glm::length(core::Vector3(plane));
    const core::Vector3 normal = rotation * core::Vector3(plane);
    plane = {normal, plane.w - glm::dot(normal, position)};
  }
  return parameters;
}

void Camera::OnEnable() { enabledCameras.emplace_back(this); }

void Camera::OnDisable() { std::erase(enabledCameras, this); }

void Camera::CopyFrom(const Component& source, const engine::CloneMap&) {
  CameraSettings::operator=(static_cast<const Camera&>(source));
}

}  // namespace rendering
