#pragma once

#include <optional>

#include "platform/core/event.h"
#include "platform/core/folder_lock.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"

namespace engine {

// Runs the engine for the program that embeds it. There is one in a process, and the thread that
// creates it is the main thread. It never sleeps: the program decides when a frame is due.
class Host {
 public:
  // Reads the settings, and throws SettingsError when the application cannot start with them.
  // The clock must outlive the host.
  //
  // While it lives, the persistent data folder is this process's alone. When another process uses
  // it, this waits a few seconds for it to let go, as a process that is ending does while it saves
  // and joins its threads. Then it throws core::FolderInUseError, whose message names the folder,
  // and changes nothing. A folder that cannot be made or locked at all is logged, and the engine
  // goes on without it. The folder is held (core/held_folder.h) for as long as the host lives, so
  // that nothing written or removed in it is reached through a link.
  explicit Host(ApplicationInfo info, const Clock& clock = Clock::System());
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  // Delivers what was posted, starts, updates, resumes waits, updates late, renders and carries
  // out destruction. Then it shuts down if the application asked to quit.
  void RunFrame();

  // Tells the components that the application went to the background or came back.
  void SetPaused(bool paused);

  // Quits, disables and destroys every component, destroys the coroutines that still wait, raises
  // `onShutdown` and saves the persistent keys. Call it between frames; once is enough.
  void Shutdown();
  [[nodiscard]] bool isShutDown() const { return _isShutDown; }

  // The frame's render step.
  static inline core::Event<> onRender;
  // For the services that own threads: join them here.
  static inline core::Event<> onShutdown;

 private:
  std::optional<core::FolderLock> _dataFolderLock;
  bool _isPaused = false;
  bool _isShutDown = false;
};

}  // namespace engine
