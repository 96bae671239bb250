#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "foundation/singletons/instance_mono.h"
#include "foundation/state/engine_state.h"
#include "launch/host/game_loader_processor.h"
#include "platform/core/event.h"
#include "platform/core/format.h"
#include "platform/tasks/cancellation.h"
#include "platform/tasks/task.h"

namespace runtime {
class Assembly;
}

// The one persistent component that loads the game and then hands it every frame.
//
// Main thread only, except that any thread may read the frame times and add to or remove from the
// events. An exception from a listener or from the game logic is logged, and the frames go on.
class GameEngine : public InstanceMono<GameEngine>, public EngineState {
 public:
  // The last frame's duration in whole milliseconds.
  static inline std::atomic<int> deltaTime;
  static inline std::atomic<int> unscaledDeltaTime;
  // Real seconds since the application started, as the last frame saw them.
  static inline std::atomic<double> currentRealTime;

  // Called once, on the frame after the load has succeeded, and then cleared.
  static inline core::Action<> onGameStart;
  // Raised every frame until the engine is enabled.
  static inline core::Event<> onPreUpdate;

  // Creates the engine, in place of any that exists.
  static void StartUp();

  // Whether a StartUp of this process has initialised the publisher's SDK.
  [[nodiscard]] static bool sdkInitialized() { return _sdkInitialized; }

  // Ends the process so that it starts again.
  static void Restart();

  // Draws the canvas of "UIRoot" over everything, or through its child "Camera". The version reply
  // can forbid the first.
  static void SetCameraOverlayMode(bool overlayMode);
  // Full screen at 1080 lines and 45 frames a second.
  static void LoadQualitySettings();

  // Logs an information line, in trace builds.
  static void Trace(const core::FormatArg& msg) {
    if constexpr (kLogTrace) engine::Console::Log(msg.Text());
  }

  // Raised every frame once the engine is enabled. For Keel's own components; the game logic has
  // its update entry.
  core::Event<> onUpdate;
  core::Action<bool> onGamePause;
  // The game logic sets this on a new engine, before its first frame, to run the load sequence
  // again with the code that is already loaded.
  bool needRestart = false;

  // True from the end of a successful load until the application quits.
  [[nodiscard]] bool isEnabled() const { return _isEnabled; }

  // The game logic of the last successful load in this process; null before it.
  [[nodiscard]] const runtime::Assembly* GetAssembly() const { return _assembly; }

  // Where the publisher's Java side sends its messages. An exception is logged.
  void OnNySDKCallback(const std::string& param);

  // Ends the game logic and a load in progress, closes the logs and saves the persistent keys.
  void Destroy() override;

 protected:
  void OnAwake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // The load sequence. Unless it succeeds, the engine stays disabled under the updater window.
  tasks::Routine StartGame();
  tasks::Task<> LoadStart();
  static void InitStart();
  tasks::Task<bool> UpdateAndLaunch(tasks::CancellationSource start);
  tasks::Task<bool> LoadAndLaunch(tasks::CancellationToken token);
  static tasks::Task<bool> WaitForSdkInit(tasks::CancellationToken token);
  void InitEntries(core::Action<> update, core::Action<> lateUpdate, core::Action<> destroy,
                   core::Action<bool> pause);

  static inline bool _sdkInitialized = false;
  static inline const runtime::Assembly* _assembly = nullptr;

  bool _isEnabled = false;
  bool _loadSuccess = false;
  core::Action<> _hotfixUpdate;
  core::Action<> _hotfixLateUpdate;
  core::Action<> _hotfixDestroy;
  core::Action<bool> _hotfixPause;
  std::optional<tasks::CancellationSource> _tokenSource;
};
