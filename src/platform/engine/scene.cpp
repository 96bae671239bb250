#include "platform/engine/scene.h"

#include <algorithm>
#include <utility>

#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

struct State {
  std::vector<std::shared_ptr<GameObject>> roots;

  // The enabled components in the order they were enabled. Disabling leaves a null until the end
  // of the frame, so a stage can walk the list while callbacks change it.
  std::vector<Component*> updateOrder;
  bool updateOrderHasGaps = false;

  int buildDepth = 0;
  std::vector<Ref<Component>> awaitingWake;
  std::vector<Ref<Component>> awaitingStart;
  std::vector<Ref<Object>> awaitingDestruction;

  // Destroyed, but a callback further up the stack may still be running on them.
  std::vector<std::shared_ptr<Object>> graveyard;
};

State& TheState() {
  static auto& state = *new State;
  return state;
}

}  // namespace

void Destroy(const Ref<Object>& object) {
  if (object) Scene::DestroyLater(*object);
}

void DestroyImmediate(const Ref<Object>& object) {
  if (object) Scene::DestroyNow(*object);
}

void Scene::Load(const core::Action<>& build) {
  Objects leaving = Roots();
  std::erase_if(leaving, [](const auto& object) { return object->_isKept; });
  DestroyObjects(leaving);
  Time::BeginScene();
  BuildTogether(build);
}

void Scene::BuildTogether(const core::Action<>& build) {
  State& state = TheState();
  ++state.buildDepth;
  try {
    build();
  } catch (...) {
    if (--state.buildDepth == 0) state.awaitingWake.clear();
    throw;
  }
  if (--state.buildDepth > 0) return;
  for (const Ref<Component>& component : std::exchange(state.awaitingWake, {})) {
    if (component) Refresh(*component);
  }
}

std::vector<Ref<GameObject>> Scene::rootObjects() {
  std::vector<Ref<GameObject>> objects;
  objects.reserve(Roots().size());
  for (const auto& object : Roots()) objects.emplace_back(object.get());
  return objects;
}

Scene::Objects& Scene::Roots() { return TheState().roots; }

Scene::Objects& Scene::SiblingsOf(const GameObject& object) {
  return object._parent ? object._parent->_children : Roots();
}

// From the back: the newest objects are the likeliest to move or go.
Scene::Objects::iterator Scene::PlaceOf(const GameObject& object) {
  Objects& siblings = SiblingsOf(object);
  const auto found = std::find_if(siblings.rbegin(), siblings.rend(),
                                  [&](const auto& sibling) { return sibling.get() == &object; });
  return std::next(found).base();
}

void Scene::ExpectLive(const GameObject& object) {
  if (object._life != Object::Life::Live) {
    throw core::InvalidOperationError("The object " + object.name + " is being destroyed");
  }
}

void Scene::Insert(std::shared_ptr<GameObject> object, GameObject* parent) {
  if (parent) ExpectLive(*parent);
  object->_parent = parent;
  Objects& siblings = SiblingsOf(*object);
  siblings.push_back(std::move(object));
}

void Scene::Move(GameObject& object, GameObject* parent) {
  ExpectLive(object);
  if (parent) ExpectLive(*parent);
  const auto place = PlaceOf(object);
  std::shared_ptr<GameObject> moved = std::move(*place);
  SiblingsOf(object).erase(place);
  Insert(std::move(moved), parent);
  Refresh(object);
}

bool Scene::IsActive(const Component& component) {
  return component._life == Object::Life::Live && component._gameObject->activeInHierarchy();
}

void Scene::Refresh(Component& component) {
  State& state = TheState();
  if (!component._hasWoken) {
    if (state.buildDepth > 0) {
      state.awaitingWake.emplace_back(&component);
      return;
    }
    if (!IsActive(component)) return;
    component._hasWoken = true;
    Guarded([&] { component.Awake(); });
  }

  const bool mustRun = component._enabled && IsActive(component);
  if (mustRun == component.isActiveAndEnabled()) return;
  if (mustRun) {
    component._slot = state.updateOrder.size();
    state.updateOrder.push_back(&component);
    if (!component._hasStarted) state.awaitingStart.emplace_back(&component);
    Guarded([&] { component.OnEnable(); });
  } else {
    state.updateOrder[std::exchange(component._slot, Component::kNoSlot)] = nullptr;
    state.updateOrderHasGaps = true;
    Guarded([&] { component.OnDisable(); });
  }
}

void Scene::Refresh(GameObject& object) {
  for (const auto& component : GameObject::AllComponents(&object, true)) Refresh(*component);
}

void Scene::DestroyLater(Object& object) { TheState().awaitingDestruction.emplace_back(&object); }

void Scene::DestroyNow(Object& object) {
  if (object._life != Object::Life::Live) return;
  if (dynamic_cast<GameObject*>(&object)) {
    DestroyObjects({std::static_pointer_cast<GameObject>(object.shared_from_this())});
  } else if (dynamic_cast<Transform*>(&object)) {
    Console::LogError("A transform can only be destroyed with its object");
  } else {
    const auto component = std::static_pointer_cast<Component>(object.shared_from_this());
    DestroyComponents({component});
    if (component->_gameObject) std::erase(component->_gameObject->_components, component);
    Bury(*component);
  }
}

// Every callback runs before anything turns false, so OnDestroy still finds its neighbours.
void Scene::DestroyObjects(const Objects& objects) {
  GameObject::Components components;
  for (const auto& object : objects) {
    MarkBeingDestroyed(*object);
    object->Collect(components, true);
  }
  DestroyComponents(components);
  for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
    if ((*object)->isDestroyed()) continue;
    SiblingsOf(**object).erase(PlaceOf(**object));
    Bury(**object);
  }
}

void Scene::DestroyComponents(const GameObject::Components& components) {
  GameObject::Components leaving;
  for (const auto& component : components) {
    if (component->_life != Object::Life::Live) continue;
    component->_life = Object::Life::BeingDestroyed;
    if (component->_hasWoken) leaving.push_back(component);
  }
  for (const auto& component : leaving) Refresh(*component);
  for (const auto& component : leaving) Guarded([&] { component->OnDestroy(); });
}

void Scene::MarkBeingDestroyed(GameObject& object) {
  object._life = Object::Life::BeingDestroyed;
  for (const auto& child : object._children) MarkBeingDestroyed(*child);
}

void Scene::Bury(GameObject& object) {
  TheState().graveyard.push_back(object.shared_from_this());
  for (const auto& child : std::exchange(object._children, {})) Bury(*child);
  for (const auto& component : std::exchange(object._components, {})) Bury(*component);
  object._life = Object::Life::Destroyed;
  object._parent = nullptr;
}

void Scene::Bury(Component& component) {
  TheState().graveyard.push_back(component.shared_from_this());
  component._life = Object::Life::Destroyed;
  if (component._destruction) component._destruction->Cancel();
  component._routines.StopAll();
}

void Scene::StartComponents() {
  auto& waiting = TheState().awaitingStart;
  while (!waiting.empty()) {
    for (const Ref<Component>& reference : std::exchange(waiting, {})) {
      Component* component = reference.get();
      if (!component || !component->isActiveAndEnabled() || component->_hasStarted) continue;
      component->_hasStarted = true;
      Guarded([&] { component->Start(); });
    }
  }
}

void Scene::UpdateComponents() { RunStage(&Component::Update); }

void Scene::LateUpdateComponents() { RunStage(&Component::LateUpdate); }

// What is enabled during the stage waits for the next one, so nothing is called twice in it.
void Scene::RunStage(void (Component::*hook)()) {
  const std::vector<Component*>& order = TheState().updateOrder;
  for (std::size_t i = 0, count = order.size(); i < count; ++i) {
    // Components lie far apart in memory, and a large scene does not fit in the cache.
    constexpr std::size_t kLookAhead = 16;
    if (i + kLookAhead < count) __builtin_prefetch(order[i + kLookAhead]);
    Component* component = order[i];
    if (component && component->_hasStarted) Guarded([&] { (component->*hook)(); });
  }
}

void Scene::FinishFrame() {
  State& state = TheState();
  while (!state.awaitingDestruction.empty() || !state.graveyard.empty()) {
    for (const Ref<Object>& object : std::exchange(state.awaitingDestruction, {})) {
      if (object) DestroyNow(*object);
    }
    std::exchange(state.graveyard, {});
  }
  if (!std::exchange(state.updateOrderHasGaps, false)) return;
  std::erase(state.updateOrder, nullptr);
  for (std::size_t slot = 0; slot < state.updateOrder.size(); ++slot) {
    state.updateOrder[slot]->_slot = slot;
  }
}

void Scene::NotifyPause(bool paused) {
  for (const auto& component : GameObject::AllComponents(nullptr, false)) {
    if (IsActive(*component)) Guarded([&] { component->OnApplicationPause(paused); });
  }
}

void Scene::NotifyQuit() {
  for (const auto& component : GameObject::AllComponents(nullptr, false)) {
    if (IsActive(*component)) Guarded([&] { component->OnApplicationQuit(); });
  }
}

void Scene::DestroyEverything() {
  // An OnDestroy may create objects.
  while (!Roots().empty()) DestroyObjects(Objects(Roots()));
  FinishFrame();
  TheState().awaitingStart.clear();
}

}  // namespace engine
