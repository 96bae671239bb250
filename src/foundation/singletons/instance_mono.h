#pragma once

#include "foundation/singletons/destroy.h"
#include "foundation/state/engine_state.h"
#include "platform/core/thread_id.h"
#include "platform/core/type_name.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"

// The base of a component singleton T. The scene owns it; the T that woke last is the singleton.
template <class T>
class InstanceMono : public engine::Component, public IDestroy {
 public:
  // When there is none, the main thread creates it, on an object named after T that is kept across
  // scenes. Any other thread, and every thread before the engine has woken, then gets null.
  static engine::Ref<T> instance() {
    if (EngineState::gameDestroyed()) {
      engine::Console::LogError("游戏已销毁,请检查调用逻辑是否冗余");
    }
    if (!_singleton && core::CurrentThreadId() == EngineState::mainThreadId) {
      const auto object = engine::GameObject::Create(core::SimpleTypeName(typeid(T)));
      object->KeepAcrossScenes();
      _singleton = object->template AddComponent<T>();
    }
    return _singleton;
  }

  [[nodiscard]] static bool HasInstance() { return static_cast<bool>(_singleton); }

  // Destroys and forgets the singleton. Once the game has exited, that is left to its quit handler.
  static void Dispose() {
    if (EngineState::gameState == EngineState::GameState::Exited || !_singleton) return;
    static_cast<IDestroy&>(*_singleton).Destroy();
    _singleton = nullptr;
  }

  void Awake() override {
    T* self = dynamic_cast<T*>(this);
    if (!self) {
      throw core::InvalidCastError(core::FullTypeName(typeid(*this)) + " is not a " +
                                   core::FullTypeName(typeid(T)));
    }
    _singleton = self;
    OnAwake();
  }

  // Removes this component at the end of the frame. Its object stays.
  void Destroy() override { engine::Destroy(this); }

 protected:
  InstanceMono() = default;

  virtual void OnAwake() = 0;
  void OnApplicationQuit() override { Destroy(); }

  // Whether another T has become the singleton.
  [[nodiscard]] bool isReplaced() const { return _singleton && _singleton.get() != this; }

 private:
  static inline engine::Ref<T> _singleton;
};
