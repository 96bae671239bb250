#include "platform/engine/transform.h"

#include <glm/ext/quaternion_common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/core/text.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine {
namespace {

// Along an axis of scale 0 every point is the same one.
core::Vector3 Unscale(core::Vector3 value, core::Vector3 scale) {
  for (int axis = 0; axis < 3; ++axis)
    value[axis] = scale[axis] == 0 ? 0 : value[axis] / scale[axis];
  return value;
}

}  // namespace

Ref<Transform> Transform::parent() const {
  const GameObject* parent = gameObject()->_parent;
  return parent ? parent->transform() : nullptr;
}

void Transform::SetParent(const Ref<Transform>& parent, bool worldPositionStays) {
  for (Ref<Transform> ancestor = parent; ancestor; ancestor = ancestor->parent()) {
    if (ancestor == this) throw core::ArgumentError("An object cannot be its own descendant");
  }
  if (worldPositionStays) {
    localPosition = parent ? parent->InverseTransformPoint(position()) : position();
    localRotation = parent ? glm::conjugate(parent->rotation()) * rotation() : rotation();
    localScale = parent ? Unscale(worldScale(), parent->worldScale()) : worldScale();
  }
  Scene::Move(*gameObject(), parent ? parent->gameObject().get() : nullptr);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->_children.size()); }

Ref<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw core::ArgumentOutOfRangeError("The object has no child " + std::to_string(index));
  }
  return gameObject()->_children[index]->transform();
}

std::vector<Ref<Transform>> Transform::children() const {
  std::vector<Ref<Transform>> children;
  children.reserve(childCount());
  for (const auto& child : gameObject()->_children) children.push_back(child->transform());
  return children;
}

Ref<Transform> Transform::Find(std::string_view path) const {
  if (path.empty()) return transform();
  const auto [name, rest] = core::SplitOnce(path, '/');
  for (const auto& child : gameObject()->_children) {
    if (child->name != name) continue;
    if (Ref<Transform> found = child->transform()->Find(rest)) return found;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const GameObject& object = *gameObject();
  return static_cast<int>(Scene::PlaceOf(object) - Scene::SiblingsOf(object).begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Scene::SiblingsOf(*gameObject());
  const auto from = Scene::PlaceOf(*gameObject());
  const bool isInside = index >= 0 && index < std::ssize(siblings);
  const auto to = isInside ? siblings.begin() + index : siblings.end() - 1;
  if (to < from) {
    std::rotate(to, from, from + 1);
  } else {
    std::rotate(from, from + 1, to + 1);
  }
}

core::Vector3 Transform::position() const { return TransformPoint(core::Vector3(0)); }

void Transform::setPosition(core::Vector3 position) {
  const Ref<Transform> above = parent();
  localPosition = above ? above->InverseTransformPoint(position) : position;
}

core::Quaternion Transform::rotation() const {
  const Ref<Transform> above = parent();
  return above ? above->rotation() * localRotation : localRotation;
}

void Transform::setRotation(core::Quaternion rotation) {
  const Ref<Transform> above = parent();
  localRotation = above ? glm::conjugate(above->rotation()) * rotation : rotation;
}

core::Vector3 Transform::worldScale() const {
  const Ref<Transform> above = parent();
  return above ? above->worldScale() * localScale : localScale;
}

core::Vector3 Transform::TransformPoint(core::Vector3 point) const {
  const core::Vector3 inParent = localPosition + localRotation * (localScale * point);
  const Ref<Transform> above = parent();
  return above ? above->TransformPoint(inParent) : inParent;
}

core::Vector3 Transform::InverseTransformPoint(core::Vector3 point) const {
  const Ref<Transform> above = parent();
  const core::Vector3 inParent = above ? above->InverseTransformPoint(point) : point;
  return Unscale(glm::conjugate(localRotation) * (inParent - localPosition), localScale);
}

void Transform::CopyFrom(const Component& source, const CloneMap&) {
  const auto& other = static_cast<const Transform&>(source);
  localPosition = other.localPosition;
  localRotation = other.localRotation;
  localScale = other.localScale;
}

}  // namespace engine
