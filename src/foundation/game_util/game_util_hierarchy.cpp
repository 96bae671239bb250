/*
 * Finds, parents and switches objects in the scene's tree. Path lookups go through the transform's
 * Find, and the transform overload of GetObject turns the result into its object, which
 * GetComponent then searches. Where a null test stands before the first use, a missing transform
 * is tolerated; elsewhere the dereference throws.
 */
#include "foundation/game_util/game_util.h"
#include "platform/core/reflection.h"
#include "platform/core/type_name.h"
#include "platform/engine/console.h"

GameUtil::TransformRef GameUtil::FindChild(const TransformRef& transform, std::string_view child) {
  return transform->Find(child);
}

GameUtil::TransformRef GameUtil::GetChild(const TransformRef& transform, int index) {
  return transform ? transform->GetChild(index) : nullptr;
}

GameUtil::ObjectRef GameUtil::GetChildObject(const TransformRef& transform, int index) {
  // The empty path passes the child itself through, so a null from GetChild stays null.
  return GetObject(GetChild(transform, index), "");
}

GameUtil::TransformRef GameUtil::FindChildTransform(const TransformRef& targetTrans,
                                                    std::string_view name) {
  // The whole path is tried here before going deeper, and one child's subtree is finished before
  // the next: a match deep under the first child wins over one directly under the second.
  if (TransformRef found = targetTrans->Find(name)) return found;
  for (const TransformRef& child : targetTrans->children()) {
    if (TransformRef found = FindChildTransform(child, name)) return found;
  }
  return nullptr;
}

GameUtil::ObjectRef GameUtil::GetObject(const ObjectRef& object, std::string_view child) {
  // A reference to a destroyed object is exchanged for a plain null.
  if (child.empty()) return object ? object : ObjectRef();
  return GetObject(object->transform(), child);
}

GameUtil::ObjectRef GameUtil::GetObject(const TransformRef& transform, std::string_view child) {
  const TransformRef found = child.empty() ? transform : transform->Find(child);
  return found ? found->gameObject() : nullptr;
}

GameUtil::ComponentRef GameUtil::GetComponent(const ObjectRef& object, std::string_view child,
                                              std::string_view typeName) {
  // A missing object throws here even for the empty path, unlike a missing transform in the other
  // overload.
  return GetComponent(object->transform(), child, typeName);
}

GameUtil::ComponentRef GameUtil::GetComponent(const TransformRef& transform, std::string_view child,
                                              std::string_view typeName) {
  const ObjectRef object = GetObject(transform, child);
  if (!object) return nullptr;
  const core::Type* type = FindType(typeName);
  for (const ComponentRef& component : object->GetComponents<engine::Component>()) {
    const engine::Component& candidate = *component;
    // A type that FindType knows decides by IsInstance. Otherwise the name must equal the simple
    // name of the component's own class, so a base class's name finds nothing.
    if (type ? type->IsInstance(candidate) : core::SimpleTypeName(typeid(candidate)) == typeName) {
      return component;
    }
  }
  return nullptr;
}

GameUtil::ComponentRef GameUtil::AddComponent(const TransformRef& transform,
                                              std::string_view typeName) {
  // The type is looked up first, so an unknown name gives null even for a missing transform.
  if (const core::Type* type = GetTypeByTypeName(typeName)) {
    return transform->gameObject()->AddComponent(*type);
  }
  engine::Console::LogError("AddComponent Error: Cannot find type " + std::string(typeName));
  return nullptr;
}

void GameUtil::SetIndex(const ObjectRef& go, int index) {
  if (index == -1) {
    go->transform()->SetAsFirstSibling();
  } else if (index == -2) {
    go->transform()->SetAsLastSibling();
  } else {
    go->transform()->SetSiblingIndex(index);
  }
}

void GameUtil::SetParent(const TransformRef& transform, const TransformRef& parent,
                         bool worldPositionStay) {
  if (transform) transform->SetParent(parent, worldPositionStay);
}

void GameUtil::SetParentAndResetPosition(const TransformRef& transform, const TransformRef& parent,
                                         bool worldPositionStay) {
  SetParent(transform, parent, worldPositionStay);
  // This follows the change of parent, which may rewrite the local position to keep the place in
  // the world. The object ends at the parent's origin either way.
  if (transform) transform->localPosition = core::Vector3(0);
}

void GameUtil::SetActive(const TransformRef& transform, bool active) {
  if (transform) transform->gameObject()->SetActive(active);
}

void GameUtil::SetActive(const Holder& holder, bool active) { SetActive(holder.transform, active); }

void GameUtil::SetLayer(const TransformRef& transform, int layer, bool /*recursively*/) {
  if (!transform) return;
  transform->gameObject()->layer = layer;
  for (const TransformRef& child : transform->children()) SetLayer(child, layer);
}

void GameUtil::SetLayer(const Holder& holder, int layer, bool recursively) {
  SetLayer(holder.transform, layer, recursively);
}
