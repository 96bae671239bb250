/*
 * Builds, copies, searches and switches the tree of objects. Components, the transform included,
 * enter through Attach, which keeps their factory so that a clone can make another of the same
 * class. Cloning takes two passes: the first builds the structure and pairs each source with its
 * copy, the second lets the copies take over their data. The scene hears of a change through
 * Refresh, after the object's own fields are set.
 */
#include "platform/engine/game_object.h"

#include "platform/core/reflection.h"
#include "platform/core/text.h"
#include "platform/engine/scene.h"

namespace engine {

Ref<GameObject> GameObject::CreateWith(Factory transform, std::string name,
                                       const Ref<Transform>& parent) {
  const std::shared_ptr<GameObject> object(new GameObject);
  object->name = std::move(name);
  Scene::Insert(object, parent ? parent->gameObject().get() : nullptr);
  // The transform goes in first, because transform() takes the front component and Attach refuses
  // a transform once there is any component.
  object->Attach(std::move(transform));
  return object.get();
}

Ref<GameObject> GameObject::Clone(const Ref<Transform>& parent) const {
  Ref<GameObject> clone;
  Scene::BuildTogether([&] {
    const Components sources = AllComponents(this, true);
    CloneMap copies;
    // Built as a root, or a copy placed inside its own source would be copied again.
    clone = &CloneStructure(nullptr, copies);
    // All pairs exist by now, so a reference to a part of the hierarchy that was copied later
    // still maps to its copy.
    for (const auto& source : sources) {
      copies(Ref<Component>(source.get()))->CopyFrom(*source, copies);
    }
    clone->transform()->SetParent(parent, false);
  });
  return clone;
}

GameObject& GameObject::CloneStructure(const Ref<Transform>& parent, CloneMap& copies) const {
  GameObject& clone = *CreateWith(transform()->_createAnother, name, parent);
  clone.tag = tag;
  clone.layer = layer;
  clone._activeSelf = _activeSelf;
  copies._copies[this] = &clone;
  for (std::size_t i = 0; i < _components.size(); ++i) {
    const Component& source = *_components[i];
    // Component 0 is the transform, which CreateWith has already attached.
    Component* copy = i == 0 ? clone._components[0].get() : clone.Attach(source._createAnother);
    copy->_enabled = source._enabled;
    copies._copies[&source] = copy;
  }
  for (const auto& child : _children) child->CloneStructure(clone.transform(), copies);
  return clone;
}

Ref<GameObject> GameObject::Find(std::string_view path) {
  const bool fromRoot = path.starts_with('/');
  return FindAmong(Scene::Roots(), path.substr(fromRoot ? 1 : 0), !fromRoot);
}

Ref<GameObject> GameObject::FindAmong(const std::vector<std::shared_ptr<GameObject>>& objects,
                                      std::string_view path, bool atAnyDepth) {
  const auto [first, rest] = core::SplitOnce(path, '/');
  for (const auto& object : objects) {
    if (!object->_activeSelf) continue;
    Ref<GameObject> found;
    if (object->name == first) {
      found = rest.empty() ? Ref(object.get()) : FindAmong(object->_children, rest, false);
    }
    // For "A/B", B is first sought directly under an A; failing that, the whole path is tried
    // again among the descendants of that same A.
    if (!found && atAnyDepth) found = FindAmong(object->_children, path, true);
    if (found) return found;
  }
  return nullptr;
}

Ref<Transform> GameObject::transform() const {
  return _components.empty() ? nullptr : static_cast<Transform*>(_components.front().get());
}

bool GameObject::activeInHierarchy() const {
  return _activeSelf && (!_parent || _parent->activeInHierarchy());
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  Scene::Refresh(*this);
}

Ref<Component> GameObject::AddComponent(const core::Type& type) {
  // The factory is kept for cloning and holds the type by reference, so the type must outlive the
  // component.
  return Attach([&type] {
    auto component = std::dynamic_pointer_cast<Component>(type.Create());
    if (!component) throw core::ArgumentError(type.fullName() + " is not a component");
    return component;
  });
}

Component* GameObject::Attach(Factory factory) {
  Scene::ExpectLive(*this);
  const std::shared_ptr<Component> component = factory();
  if (!_components.empty() && dynamic_cast<Transform*>(component.get())) {
    throw core::ArgumentError("The object " + name + " has a transform already");
  }
  // The link to the object and the entry in the list come before Refresh, since the component may
  // wake inside it and ask for both.
  component->_gameObject = this;
  component->_createAnother = std::move(factory);
  _components.push_back(component);
  Scene::Refresh(*component);
  return component.get();
}

GameObject::Components GameObject::AllComponents(const GameObject* root, bool includeInactive) {
  Components components;
  // The given root counts even when it is inactive itself; only its descendants are filtered.
  if (root) {
    root->Collect(components, includeInactive);
    return components;
  }
  for (const auto& object : Scene::Roots()) {
    if (includeInactive || object->_activeSelf) object->Collect(components, includeInactive);
  }
  return components;
}

void GameObject::Collect(Components& into, bool includeInactive) const {
  into.insert(into.end(), _components.begin(), _components.end());
  for (const auto& child : _children) {
    if (includeInactive || child->_activeSelf) child->Collect(into, includeInactive);
  }
}

}  // namespace engine
