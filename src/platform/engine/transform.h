#pragma once

#include <string_view>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/engine/component.h"

namespace engine {

// An object's place in the hierarchy and in space. Every object has exactly one.
class Transform : public Component {
 public:
  // Null for a root.
  [[nodiscard]] Ref<Transform> parent() const;

  // Makes this the last child of `parent`, or a root. A descendant as parent throws ArgumentError.
  void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);

  [[nodiscard]] int childCount() const;
  // Throws ArgumentOutOfRangeError.
  [[nodiscard]] Ref<Transform> GetChild(int index) const;
  [[nodiscard]] std::vector<Ref<Transform>> children() const;

  // The descendant at a path of names joined by "/", active or not; this one for the empty path.
  [[nodiscard]] Ref<Transform> Find(std::string_view path) const;

  // An index outside the siblings means the last place.
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }

  // Relative to the parent.
  core::Vector3 localPosition{0};
  core::Quaternion localRotation{1, 0, 0, 0};
  core::Vector3 localScale{1};

  // In the world.
  [[nodiscard]] core::Vector3 position() const;
  void setPosition(core::Vector3 position);
  [[nodiscard]] core::Quaternion rotation() const;
  void setRotation(core::Quaternion rotation);
  // The product of the scales up to the root, which is exact while none of them is skewed.
  [[nodiscard]] core::Vector3 worldScale() const;

  // From this transform's own space to the world, and back.
  [[nodiscard]] core::Vector3 TransformPoint(core::Vector3 point) const;
  [[nodiscard]] core::Vector3 InverseTransformPoint(core::Vector3 point) const;

 protected:
  void CopyFrom(const Component& source, const CloneMap& copies) override;
};

}  // namespace engine
