/*
 * Reads and changes the place, turn and size of transforms, either in the world through the
 * position and rotation functions or relative to the parent through the local fields. The Holder
 * overloads for positions and local rotations test for a missing transform themselves, because the
 * transform overloads that they call would throw.
 */
#include <glm/geometric.hpp>

#include "foundation/game_util/game_util.h"
#include "platform/core/rotation.h"

using core::Vector3;

void GameUtil::LookAt(const TransformRef& transform, float x, float y, float z) {
  if (!transform) return;
  const Vector3 direction = Vector3(x, y, z) - transform->position();
  // At the target itself there is no direction to look in, so the rotation is kept.
  if (direction != Vector3(0)) transform->setRotation(core::LookRotation(direction));
}

void GameUtil::LookAt(const Holder& holder, float x, float y, float z) {
  LookAt(holder.transform, x, y, z);
}

void GameUtil::MoveTowards(const TransformRef& transform, float x, float y, float z, float delta) {
  if (!transform) return;
  const Vector3 position = transform->position();
  const Vector3 target(x, y, z);
  const float distance = glm::distance(position, target);
  // The test for 0 matters with a negative delta, where the second test fails and the division
  // would be by zero. From 0 towards 10 on one axis, a delta of 3 gives 3, 12 gives 10 and -3
  // gives -3.
  const bool arrives = distance == 0 || distance <= delta;
  transform->setPosition(arrives ? target : position + (target - position) / distance * delta);
}

void GameUtil::SetRotation(const ComponentRef& component, core::Quaternion rotation) {
  if (component) component->transform()->setRotation(rotation);
}

void GameUtil::SetScale(const TransformRef& target, float scale) {
  target->localScale = Vector3(scale);
}

void GameUtil::SetScale(const TransformRef& target, float sx, float sy, float sz) {
  target->localScale = {sx, sy, sz};
}

void GameUtil::SetLocalPosition(const TransformRef& transform, float x) {
  SetLocalPosition(transform, x, transform->localPosition.y);
}

void GameUtil::SetLocalPosition(const TransformRef& transform, float x, float y, float z) {
  transform->localPosition = {x, y, z};
}

void GameUtil::SetLocalPosition(const Holder& holder, float x, float y, float z) {
  // Here y defaults to 0, so x alone, as 5, turns (1, 2, 3) into (5, 0, 0), where the transform
  // overload gives (5, 2, 0).
  if (holder.transform) SetLocalPosition(holder.transform, x, y, z);
}

void GameUtil::SetPosition(const TransformRef& transform, float x) {
  // The y that is kept is the one in the world, not the local one.
  SetPosition(transform, x, transform->position().y);
}

void GameUtil::SetPosition(const TransformRef& transform, float x, float y, float z) {
  transform->setPosition({x, y, z});
}

void GameUtil::SetPosition(const Holder& holder, float x, float y, float z) {
  if (holder.transform) SetPosition(holder.transform, x, y, z);
}

Vector3 GameUtil::GetLocalPosition(const TransformRef& transform) {
  return transform->localPosition;
}

Vector3 GameUtil::GetLocalPosition(const Holder& holder) {
  return holder.transform ? GetLocalPosition(holder.transform) : Vector3(0);
}

Vector3 GameUtil::GetPosition(const TransformRef& transform) { return transform->position(); }

Vector3 GameUtil::GetPosition(const Holder& holder) {
  return holder.transform ? GetPosition(holder.transform) : Vector3(0);
}

void GameUtil::GetPosition(const ObjectRef& object, float& x, float& y, float& z) {
  // Read before anything is written, so a missing object throws with x, y and z unchanged.
  const Vector3 position = object->transform()->position();
  x = position.x;
  y = position.y;
  z = position.z;
}

float GameUtil::GetDistance(const TransformRef& from, const TransformRef& to) {
  return glm::distance(from->position(), to->position());
}

void GameUtil::SetLocalRotation(const TransformRef& transform, float x, float y, float z) {
  transform->localRotation = core::FromEulerAngles({x, y, z});
}

void GameUtil::SetLocalRotation(const Holder& holder, float x, float y, float z) {
  if (holder.transform) SetLocalRotation(holder.transform, x, y, z);
}

Vector3 GameUtil::GetLocalRotation(const TransformRef& transform) {
  // One rotation has several sets of Euler angles, so these need not be the ones given to
  // SetLocalRotation.
  return core::ToEulerAngles(transform->localRotation);
}

Vector3 GameUtil::GetLocalRotation(const Holder& holder) {
  return holder.transform ? GetLocalRotation(holder.transform) : Vector3(0);
}

// The new turn stands on the right of the product and so applies in the transform's own axes; on
// the left it would turn about the parent's up axis.
void GameUtil::SetRotateAngle(const TransformRef& transform, float angles) {
  // Called every frame, the product would drift from unit length.
  transform->localRotation =
      glm::normalize(transform->localRotation * core::FromEulerAngles({0, angles, 0}));
}

void GameUtil::EulerRotate(const TransformRef& transform, float x, float y, float z) {
  // Replaces the rotation instead of adding to it, so repeating a call changes nothing.
  transform->setRotation(core::FromEulerAngles({x, y, z}));
}
