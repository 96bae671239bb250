#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/core/delegate.h"
#include "platform/engine/object.h"
#include "platform/tasks/cancellation.h"
#include "platform/tasks/routine.h"

namespace engine {

class GameObject;
class Transform;

// Pairs each object and component of a hierarchy with its copy.
class CloneMap {
 public:
  // What points into the hierarchy gives the copy; anything else stays as it is.
  template <class T>
  [[nodiscard]] Ref<T> operator()(const Ref<T>& source) const {
    const auto found = _copies.find(source.get());
    return found == _copies.end() ? source : Ref<T>(static_cast<T*>(found->second));
  }

 private:
  friend class GameObject;

  std::unordered_map<const Object*, Object*> _copies;
};

// Behaviour attached to an object, with GameObject::AddComponent. Main thread only.
//
// The engine calls the protected hooks. An exception from one is logged, and the frame goes on.
// The constructor runs before the component has an object; set up in Awake.
class Component : public Object {
 public:
  [[nodiscard]] Ref<GameObject> gameObject() const { return _gameObject; }
  [[nodiscard]] Ref<Transform> transform() const;

  [[nodiscard]] bool enabled() const { return _enabled; }
  void setEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const { return _slot != kNoSlot; }

  // Runs the routine up to its first wait. It ends when this component is destroyed.
  void StartRoutine(tasks::Routine routine);

  // Cancelled when this component is destroyed.
  [[nodiscard]] tasks::CancellationToken destroyToken();

 protected:
  // Once, as soon as the object is active, whether or not the component is enabled.
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Once, in the first frame that finds the component enabled, before its first Update.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Only for a component that has woken.
  virtual void OnDestroy() {}

  // Called on a new copy before it wakes, with the component of the same class that it stands for.
  virtual void CopyFrom(const Component& /*source*/, const CloneMap& /*copies*/) {}

 private:
  friend class GameObject;
  friend class Scene;

  static constexpr std::size_t kNoSlot = -1;

  // The place in the scene's update order, held from OnEnable to OnDisable.
  std::size_t _slot = kNoSlot;
  bool _enabled = true;
  bool _hasWoken = false;
  bool _hasStarted = false;
  Ref<GameObject> _gameObject;
  core::Delegate<std::shared_ptr<Component>()> _createAnother;
  tasks::RoutineGroup _routines;
  std::optional<tasks::CancellationSource> _destruction;
};

}  // namespace engine
