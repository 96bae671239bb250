/*
 * Runs one resource update as a coroutine: Start resets the state, checks the version, then goes
 * round the resource hosts until the package is initialised and patched at one of them. Each round
 * makes a new PatchOperation once the package is ready, and destroys the package if the round
 * fails. The message handlers steer this loop through _operation, _resUrlCheckIndex and the
 * window's update state, which they share with it. Init has to come first, since it finds the
 * window and subscribes the handlers that the rest relies on.
 */
#include "launch/update/updater.h"

#include <filesystem>
#include <utility>

#include "foundation/awaitables/async_complete_extensions.h"
#include "foundation/settings/cache_util.h"
#include "launch/config/asset_config.h"
#include "launch/config/launch_config.h"
#include "launch/host/game_engine.h"
#include "launch/hotfix/native_resource_engine.h"
#include "launch/packages/game_query_services.h"
#include "launch/packages/initializer.h"
#include "launch/update/update_events.h"
#include "launch/version/patch_config.h"
#include "launch/version/patcher.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/scope_exit.h"
#include "platform/engine/console.h"
#include "platform/engine/resources.h"
#include "platform/packages/package_manager.h"

namespace FrameWork {
namespace {

using packages::PackageManager;
using Patch::Config::TipConfig;

const std::string kPackageName(AssetConfig::DefaultAssetPackage);
const std::string kBuildPipeline(packages::kBuildPipeline);

}  // namespace

tasks::Task<ResUpdateState> Updater::Start(tasks::CancellationToken token) {
  Init();
  PackageManager::logEnabled = false;
  const ResUpdateState check = co_await CheckVersion(token);
  if (check == ResUpdateState::UpdateFail || token.isCancelled())
    co_return ResUpdateState::UpdateFail;

  // Subscribed after the version check, so a download that starts during the check does not reach
  // OnDownload.
  const core::Subscription watching =
      packages::Downloader::onStartDownload.Subscribe({this, &Updater::OnDownload});
  // Holding the reply keeps one list of hosts for the whole loop, even if PatchConfig gets another
  // reply meanwhile.
  const std::shared_ptr<const PatchInfo> reply = PatchConfig::patchInfo();
  const auto mode = reply->HasSwitch("predownload_all") ? PatchOperation::EDownloadMode::All
                                                        : PatchOperation::EDownloadMode::Core;
  _resUrlCheckCount = static_cast<int>(reply->res_urls.size());
  // The hosts form a ring: with three of them the index runs 0, 1, 2, 0. With an empty list at(0)
  // throws before the remainder by 0 is reached.
  for (_resUrlCheckIndex = 0;; _resUrlCheckIndex = (_resUrlCheckIndex + 1) % _resUrlCheckCount) {
    PatchConfig::SetResHost(reply->res_urls.at(_resUrlCheckIndex));
    const bool isReady = co_await EnsurePackageReadyForPatch(token);
    if (isReady) {
      const bool isPatched = co_await PatchFromCurrentHost(mode, token);
      if (token.isCancelled()) co_return ResUpdateState::UpdateFail;
      if (isPatched) break;
    } else if (IsAtLastHost()) {
      // Asked only after the last host; a failure at an earlier one moves on quietly. A patch that
      // fails needs no question here, as OnFail and OnError have dealt with it while the operation
      // ran.
      co_await AwaitRetry(TipConfig::ResUpdateErrorInit, token);
    }
    // An initialised package would count as ready at once in the next round, without being set up
    // again for the new host.
    PackageManager::DestroyPackage(kPackageName);
  }

  _updateWindow->SetTip(PatchConfig::Tip(TipConfig::EnterGame));
  _updateWindow->UpdateProgress(1);
  NativeResourceEngine::SetAssetVersion(
      PackageManager::GetOrCreatePackage(kPackageName)->version());
  ZentuEvents::Destroy();
  engine::Resources::UnloadUnusedAssets();
  co_return _updateWindow->updateState();
}

void Updater::Destroy() {
  if (_updateWindow) engine::Destroy(_updateWindow->gameObject());
  _events.RemoveAll();
}

void Updater::SetUpdated() {
  // The flag is static and cleared by Init, so of the many files of a run only the first one
  // writes to the cache.
  if (std::exchange(_isUpdate, true)) return;
  CacheUtil::SetInt(ResUpdaterKey, 1);
  CacheUtil::Save();
}

// What cannot be deleted is set aside, so that the next initialisation finds the folder empty;
// a repair deletes what earlier ones set aside, where that works by then.
void Updater::DeletePackages() {
  const std::filesystem::path root = PackageManager::rootFolder();
  // A sibling of the root, not a folder inside it: "data/packages" is set aside under
  // "data/packages.tmp".
  const std::filesystem::path aside = root.string() + ".tmp";
  core::RemoveAbandonedDrafts(aside);
  try {
    core::RemoveOrSetAside(root, aside);
  } catch (const core::IoError& error) {
    engine::Console::LogError(core::Format("The packages were not deleted: {0}", error.what()));
  }
}

void Updater::Init() {
  _isUpdate = false;
  // Start destroys the bus when it succeeds, so each run sets it up again before it subscribes.
  ZentuEvents::Destroy();
  ZentuEvents::Initalize();
  _events.RemoveAll();
  // HandleUpdateEvent has a branch for each of these seven classes and throws for another, so the
  // two lists must change together.
  _events.Add<UpdateEvents::InitFailed, UpdateEvents::PatchStatesChange, UpdateEvents::WillUpdate,
              UpdateEvents::DownloadUpdate, UpdateEvents::VersionUpdateFailed,
              UpdateEvents::ManifestUpdateFailed, UpdateEvents::DownloadFailed>(
      {this, &Updater::HandleUpdateEvent});
  InitializeLaunchPlatform();
  _needRestart = false;
  GameQueryServices::CompareFileCRC = true;

  _updateWindow = engine::GameObject::FindComponent<GameUpdaterWindow>();
  if (!_updateWindow) {
    // The logged text says that the flow should not get here: the window is expected to exist
    // already, and making one is the fallback.
    engine::Console::LogError("流程错误,不应该走到此处");
    _updateWindow = GameUpdaterWindow::CreateInUIRoot();
    engine::Resources::UnloadUnusedAssets();
  }
  // The window may be left from a run that a second StartUp cut short.
  _updateWindow->CloseMessageBox();
  _updateWindow->CloseNotice();
  _updateWindow->UpdateProgress(0);
  _updateWindow->SetTip("");
}

// Done at once for a package that is initialised.
Updater::InitRecord Updater::StartPackageInitialization() {
  // The callback shares the record, which therefore lives until the routine finishes, even if the
  // coroutine that waits for it is cancelled.
  auto record = std::make_shared<AsyncCompleteOperation<std::string>>();
  const auto onFinish = [record](packages::OperationStatus status, const std::string& error,
                                 const std::string& version) {
    // Set before SetComplete, so that whoever waits finds the error in place. A failure completes
    // too, with an empty version.
    record->error = error;
    record->SetComplete(status == packages::OperationStatus::Succeed ? version : "");
  };
  GameEngine::instance()->StartRoutine(Initializer::InitPackage(
      LaunchConfig::instance()->playMode(), kPackageName, kBuildPipeline, onFinish, true));
  return record;
}

tasks::Task<ResUpdateState> Updater::CheckVersion(tasks::CancellationToken token) {
  // Started before the wait for the runtime configs, so that the two run side by side. Without any
  // runtime configs that wait is skipped.
  const InitRecord initialization = StartPackageInitialization();
  while (PatchConfig::runtimeConfigs() && !PatchConfig::runtimeConfigs()->initialized()) {
    co_await tasks::NextFrame(token);
  }
  const std::string earlyVersion =
      co_await AsyncCompleteExtensions::WaitResult(initialization, token);
  const auto patcher =
      std::make_shared<Patcher>(token, _updateWindow, std::make_shared<Patcher::Loader>());
  co_return co_await patcher->Check(earlyVersion);
}

tasks::Task<bool> Updater::EnsurePackageReadyForPatch(tasks::CancellationToken token) {
  const InitRecord initialization = StartPackageInitialization();
  co_await AsyncCompleteExtensions::WaitComplete(initialization, token);
  // The package itself decides, not the record, whose error serves the log alone.
  if (PackageManager::GetOrCreatePackage(kPackageName)->isInitialized()) co_return true;
  engine::Console::LogError(core::Format("The package {0} cannot be initialised: {1}", kPackageName,
                                         initialization->error));
  _updateWindow->SetTip(PatchConfig::Tip(TipConfig::ResUpdateErrorInit));
  co_return false;
}

tasks::Task<> Updater::AwaitRetry(int tipId, tasks::CancellationToken token) {
  // Shared with the box's callback, because the box can outlast this coroutine when the token is
  // cancelled during the wait.
  const auto isPressed = std::make_shared<bool>(false);
  _updateWindow->ShowMessageBox(PatchConfig::Tip(tipId), [isPressed] { *isPressed = true; });
  while (!*isPressed) co_await tasks::NextFrame(token);
}

tasks::Task<bool> Updater::PatchFromCurrentHost(PatchOperation::EDownloadMode mode,
                                                tasks::CancellationToken token) {
  // Clears what an earlier host left behind, since the result below depends on this state.
  _updateWindow->setUpdateState(ResUpdateState::None);
  _operation = std::make_shared<PatchOperation>(kPackageName, kBuildPipeline,
                                                LaunchConfig::instance()->playMode(), false, mode);
  // Neither the operation nor a box that speaks of it outlives this, however it ends.
  const core::ScopeExit end([this] {
    _operation->Abort();
    if (_updateWindow) _updateWindow->CloseMessageBox();
  });
  _operation->Start();
  while (!_operation->isDone()) co_await tasks::NextFrame(token);
  // Both are required: the operation has to reach its end, and a stage has to have reported
  // UpdateSuccess to the window. OnFail and StartOver abort the operation to get false from here.
  co_return _operation->succeeded() &&
      _updateWindow->updateState() == ResUpdateState::UpdateSuccess;
}

}  // namespace FrameWork
