#pragma once

#include <atomic>

// The part of GameEngine's process-wide state that the layers below it read, from any thread.
class EngineState {
 public:
  enum class GameState {
    Initializing = 0,
    Initialized = 1,
    Destroying = 2,  // only the game logic sets this
    Destroyed = 3,
    Exited = 4,
  };

  // As core::CurrentThreadId gives it. 0 until the engine component has woken.
  static inline std::atomic<int> mainThreadId;
  static inline std::atomic<GameState> gameState;
  // The engine clock in seconds: the game logic sets it, and every frame adds its real time.
  static inline std::atomic<double> serverTime;

  // True while the engine is being or has been destroyed.
  [[nodiscard]] static bool gameDestroyed() { return _destroyed; }

 protected:
  static inline std::atomic<bool> _destroyed;
};
