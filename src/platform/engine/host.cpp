/*
 * Sets up the engine's shared services for one run, drives them frame by frame and takes them down
 * again. The constructor claims the data folder, publishes the application's description and only
 * then loads the settings from the path in it. A frame runs posted work, starts, updates, resumed
 * waits, late updates and rendering in that order. Shutdown takes effect once, whether a quit
 * request or the destructor leads to it.
 */
#include "platform/engine/host.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/core/format.h"
#include "platform/core/held_folder.h"
#include "platform/engine/console.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/tasks/scheduler.h"

namespace engine {
namespace {

// A relaunch through a store starts the new process while the old one still saves its keys and
// joins its threads.
constexpr auto kDataFolderPatience = std::chrono::seconds(5);

// Absolute, and without a trailing separator: other code appends to these paths as texts.
std::filesystem::path Normalized(const std::filesystem::path& folder) {
  // An absolute folder replaces the current path in the join. With "/home" as the current path,
  // "data" becomes "/home/data/", and taking the parent drops the last separator.
  return (std::filesystem::current_path() / folder / "").lexically_normal().parent_path();
}

}  // namespace

Host::Host(ApplicationInfo info, const Clock& clock) {
  info.dataPath = Normalized(info.dataPath);
  info.persistentDataPath = Normalized(info.persistentDataPath);
  try {
    core::CreateFolders(info.persistentDataPath);
    core::HoldFolder(info.persistentDataPath);
    _dataFolderLock.emplace(info.persistentDataPath, kDataFolderPatience);
  } catch (const core::FolderInUseError&) {
    // The destructor does not run when the constructor throws, so the hold is given up here.
    core::ReleaseFolder();
    throw;
  } catch (const core::IoError& error) {
    Console::LogError(
        core::Format("The data folder is not held for this process: {0}", error.what()));
  }
  if (info.processorCount <= 0) {
    info.processorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  }
  Application::info() = std::move(info);
  Settings::Load(Application::info().dataPath / "settings.json");
  Time::UseClock(clock);
  tasks::Scheduler::SetErrorHandler(
      [](const std::exception_ptr& error) { Console::LogException(error); });
}

Host::~Host() {
  Shutdown();
  Time::UseClock(Clock::System());
  core::ReleaseFolder();
}

void Host::RunFrame() {
  if (_isShutDown) return;
  Time::BeginFrame();
  tasks::Scheduler::RunPosted();
  Scene::StartComponents();
  Scene::UpdateComponents();
  tasks::Scheduler::ResumeWaits();
  Scene::LateUpdateComponents();
  Guarded(onRender);
  Scene::FinishFrame();
  if (Application::isQuitting()) Shutdown();
}

void Host::SetPaused(bool paused) {
  if (std::exchange(_isPaused, paused) != paused) Scene::NotifyPause(paused);
}

void Host::Shutdown() {
  if (std::exchange(_isShutDown, true)) return;
  // Sets the flag also when nobody asked to quit, so that isQuitting() is true for the handlers
  // below.
  Application::Quit();
  Scene::NotifyQuit();
  Scene::DestroyEverything();
  tasks::Scheduler::Shutdown();
  Guarded(onShutdown);
  // The services' threads could post until they were joined.
  tasks::Scheduler::Shutdown();
  // Saved last, to include keys that the quit, destroy and shutdown handlers set.
  KeyValueStore::Persistent().Save();
}

}  // namespace engine
