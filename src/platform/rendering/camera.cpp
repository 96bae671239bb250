#include "platform/rendering/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "platform/engine/engine_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace rendering {
namespace {

[[maybe_unused]] const core::Type& kType = engine::RegisterEngineType<Camera>();

std::vector<engine::Ref<Camera>> enabledCameras;

core::Vector2 ScreenSize() {
  const engine::Resolution screen = engine::Screen::resolution();
  return {screen.width, screen.height};
}

}  // namespace

std::vector<engine::Ref<Camera>> Camera::all() {
  std::vector<engine::Ref<Camera>> cameras = enabledCameras;
  std::ranges::stable_sort(cameras, {}, [](const auto& camera) { return camera->depth; });
  return cameras;
}

engine::Ref<Camera> Camera::main() {
  for (const auto& camera : all()) {
    if (camera->gameObject()->tag == kMainTag) return camera;
  }
  return nullptr;
}

std::optional<CullingParameters> Camera::TryGetCullingParameters() const {
  const core::Vector2 pixels = viewportSize * ScreenSize();
  if (!(pixels.x > 0 && pixels.y > 0 && nearClipPlane < farClipPlane)) return std::nullopt;
  const core::Matrix4x4 view = glm::translate(
      glm::mat4_cast(glm::conjugate(transform()->rotation())), -transform()->position());
  const core::Matrix4x4 projection = glm::perspectiveLH_NO(
      glm::radians(fieldOfView), pixels.x / pixels.y, nearClipPlane, farClipPlane);
  return CullingParameters{projection * view, cullingMask};
}

core::Vector3 Camera::WorldToScreenPoint(core::Vector3 point) const {
  const auto parameters = TryGetCullingParameters();
  const core::Vector4 clip =
      parameters ? parameters->worldToClip * core::Vector4(point, 1) : core::Vector4(0);
  if (clip.w == 0) return core::Vector3(0);
  const core::Vector2 inViewport = core::Vector2(clip) / clip.w * 0.5f + 0.5f;
  return {(viewportOrigin + inViewport * viewportSize) * ScreenSize(), clip.w};
}

void Camera::OnEnable() { enabledCameras.emplace_back(this); }

void Camera::OnDisable() { std::erase(enabledCameras, this); }

void Camera::CopyFrom(const Component& source, const engine::CloneMap&) {
  const auto& other = static_cast<const Camera&>(source);
  viewportOrigin = other.viewportOrigin;
  viewportSize = other.viewportSize;
  fieldOfView = other.fieldOfView;
  nearClipPlane = other.nearClipPlane;
  farClipPlane = other.farClipPlane;
  cullingMask = other.cullingMask;
  depth = other.depth;
}

}  // namespace rendering
