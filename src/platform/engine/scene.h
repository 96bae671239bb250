#pragma once

#include <memory>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/engine/object.h"

namespace engine {

class Component;
class GameObject;

// Owns every object, and takes their components through the life cycle. Main thread only.
class Scene {
 public:
  // Destroys the objects that are not kept across scenes, then builds the new ones together.
  static void Load(const core::Action<>& build);

  // Runs `build`. The components that it adds or activates wake when it has returned, in the
  // order they were added, so each finds the others in place and its own fields set.
  static void BuildTogether(const core::Action<>& build);

  [[nodiscard]] static std::vector<Ref<GameObject>> rootObjects();

 private:
  friend class Component;
  friend class GameObject;
  friend class Host;
  friend class Transform;
  friend void Destroy(const Ref<Object>& object);
  friend void DestroyImmediate(const Ref<Object>& object);

  using Objects = std::vector<std::shared_ptr<GameObject>>;

  static Objects& Roots();
  static Objects& SiblingsOf(const GameObject& object);
  static Objects::iterator PlaceOf(const GameObject& object);
  static void ExpectLive(const GameObject& object);
  static void Insert(std::shared_ptr<GameObject> object, GameObject* parent);
  static void Move(GameObject& object, GameObject* parent);

  // Wakes, enables or disables, so that the callbacks catch up with the flags.
  static void Refresh(Component& component);
  static void Refresh(GameObject& object);
  static bool IsActive(const Component& component);

  static void DestroyLater(Object& object);
  static void DestroyNow(Object& object);
  static void DestroyObjects(const Objects& objects);
  static void DestroyComponents(const std::vector<std::shared_ptr<Component>>& components);
  static void MarkBeingDestroyed(GameObject& object);
  static void Bury(GameObject& object);
  static void Bury(Component& component);

  static void StartComponents();
  static void UpdateComponents();
  static void LateUpdateComponents();
  static void RunStage(void (Component::*hook)());
  static void FinishFrame();
  static void NotifyPause(bool paused);
  static void NotifyQuit();
  static void DestroyEverything();
};

}  // namespace engine
