#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace core {
class Type;
}

namespace engine {

// A named node of the scene that carries components. Main thread only.
//
// The lookups by class T also find the classes derived from it.
class GameObject final : public Object {
 public:
  // An active object, as the last child of `parent` or as a root.
  template <std::derived_from<Transform> TransformClass = Transform>
  static Ref<GameObject> Create(std::string name, const Ref<Transform>& parent = nullptr) {
    return CreateWith(&New<TransformClass>, std::move(name), parent);
  }

  // A copy of this object and its descendants, complete before any of it wakes. Its components
  // take over what their CopyFrom does.
  Ref<GameObject> Clone(const Ref<Transform>& parent = nullptr) const;

  // The first active object of that name, or at that path of names joined by "/". A path that
  // begins with "/" starts at a root.
  [[nodiscard]] static Ref<GameObject> Find(std::string_view path);

  // Among the active objects of the whole scene, in the order of the hierarchy.
  template <class T>
  [[nodiscard]] static std::vector<Ref<T>> FindComponents(bool includeInactive = false) {
    return Filter<T>(AllComponents(nullptr, includeInactive));
  }
  template <class T>
  [[nodiscard]] static Ref<T> FindComponent(bool includeInactive = false) {
    return First<T>(AllComponents(nullptr, includeInactive));
  }

  std::string name;
  std::string tag;
  int layer = 0;

  [[nodiscard]] Ref<Transform> transform() const;

  [[nodiscard]] bool activeSelf() const { return _activeSelf; }
  [[nodiscard]] bool activeInHierarchy() const;
  // Wakes and enables, or disables, inside the call.
  void SetActive(bool active);

  // Lets this object survive Scene::Load for as long as it is a root.
  void KeepAcrossScenes() { _isKept = true; }

  // On an active object the component wakes and is enabled inside the call.
  template <std::derived_from<Component> T>
  Ref<T> AddComponent() {
    return static_cast<T*>(Attach(&New<T>));
  }
  // Throws ArgumentError when the type is no component.
  Ref<Component> AddComponent(const core::Type& type);

  template <class T>
  [[nodiscard]] Ref<T> GetComponent() const {
    return First<T>(_components);
  }
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetComponents() const {
    return Filter<T>(_components);
  }

  // On this object and its descendants, depth first.
  template <class T>
  [[nodiscard]] Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    return First<T>(AllComponents(this, includeInactive));
  }
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    return Filter<T>(AllComponents(this, includeInactive));
  }

  // On this object or the nearest ancestor that has one.
  template <class T>
  [[nodiscard]] Ref<T> GetComponentInParent() const {
    const Ref<T> own = GetComponent<T>();
    return own || !_parent ? own : _parent->GetComponentInParent<T>();
  }

 private:
  friend class Scene;
  friend class Transform;

  using Components = std::vector<std::shared_ptr<Component>>;
  using Factory = core::Delegate<std::shared_ptr<Component>()>;

  GameObject() = default;

  template <class T>
  static std::shared_ptr<Component> New() {
    return std::make_shared<T>();
  }

  template <class T>
  static Ref<T> First(const Components& components) {
    for (const auto& component : components) {
      if (T* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }

  template <class T>
  static std::vector<Ref<T>> Filter(const Components& components) {
    std::vector<Ref<T>> matches;
    for (const auto& component : components) {
      if (T* match = dynamic_cast<T*>(component.get())) matches.emplace_back(match);
    }
    return matches;
  }

  static Ref<GameObject> CreateWith(Factory transform, std::string name,
                                    const Ref<Transform>& parent);
  // Of `root` and its descendants, or of the whole scene.
  static Components AllComponents(const GameObject* root, bool includeInactive);
  static Ref<GameObject> FindAmong(const std::vector<std::shared_ptr<GameObject>>& objects,
                                   std::string_view path, bool atAnyDepth);

  Component* Attach(Factory factory);
  void Collect(Components& into, bool includeInactive) const;
  GameObject& CloneStructure(const Ref<Transform>& parent, CloneMap& copies) const;

  GameObject* _parent = nullptr;
  std::vector<std::shared_ptr<GameObject>> _children;
  // The transform comes first.
  Components _components;
  bool _activeSelf = true;
  bool _isKept = false;
};

}  // namespace engine
