#include <utility>

#include "bridges/crash/bugly_manager.h"
#include "bridges/sdk/ny_sdk_manager.h"
#include "foundation/http/dns_utils.h"
#include "foundation/logging/game_logger.h"
#include "launch/host/game_engine.h"
#include "launch/hotfix/hotfix_loader.h"
#include "launch/hotfix/native_resource_engine.h"
#include "launch/update/updater.h"
#include "launch/version/patch_config.h"
#include "platform/core/scope_exit.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/settings.h"
#include "platform/packages/package_manager.h"
#include "platform/tasks/tween.h"

namespace {

using engine::Console;
using FrameWork::ResUpdateState;
using FrameWork::Updater;
using Patch::Config::TipConfig;

constexpr int kDnsTimeoutSeconds = 5;
constexpr int kFrameRate = 60;

void OfferRestart(int tipId) {
  const auto window = engine::GameObject::FindComponent<GameUpdaterWindow>();
  if (!window) return;
  if (!PatchConfig::runtimeConfigs()) PatchConfig::LoadConfigs().Forget();
  window->ShowMessageBox(PatchConfig::Tip(tipId), &Updater::Restart);
}

}  // namespace

void GameEngine::Start() { StartRoutine(StartGame()); }

tasks::Routine GameEngine::StartGame() {
  co_await LoadStart();
  if (!_loadSuccess) co_return;
  co_await tasks::NextFrame();
  if (const core::Action<> callback = std::exchange(onGameStart, nullptr))
    engine::Guarded(callback);
  deltaTime = 0;
  tasks::InitTweens({.safeMode = true});
}

tasks::Task<> GameEngine::LoadStart() {
  try {
    InitStart();
    SDK::BuglyManager::StartBugly();
    GameLogger::instance().Init().Forget();
    packages::PackageManager::Initialize();
    Network::DnsUtils::SetCustomDnsCli(
        kDnsTimeoutSeconds,
        engine::Settings::GetStrings("nameServers", {"223.5.5.5", "119.29.29.29"}));
    gameObject()->AddComponent<NativeResourceEngine>();

    if (engine::Application::info().isPlaying) {
      const bool isLaunched = co_await UpdateAndLaunch(_tokenSource.emplace());
      if (!isLaunched) co_return;
    }
    _isEnabled = true;
    engine::Application::targetFrameRate = kFrameRate;
    _loadSuccess = true;
  } catch (const tasks::OperationCanceledError&) {
    co_return;
  } catch (...) {
    Console::LogException(std::current_exception());
    OfferRestart(TipConfig::ErrorRebootTip);
  }
}

void GameEngine::InitStart() {
  if (!engine::GameObject::FindComponent<GameUpdaterWindow>()) GameUpdaterWindow::CreateInUIRoot();
}

tasks::Task<bool> GameEngine::UpdateAndLaunch(tasks::CancellationSource start) {
  const tasks::CancellationToken token = start.token();
  PatchConfig::LoadConfigs().Forget();
  const auto updater = std::make_shared<Updater>();
  const ResUpdateState result = co_await updater->Start(token);
  token.ThrowIfCancelled();

  // Code that is loaded stays, so new code needs a new process.
  const bool mustRestart =
      result == ResUpdateState::UpdateSuccess && needRestart && updater->needRestart();
  if (mustRestart) OfferRestart(TipConfig::RebootTip);
  if (mustRestart || result == ResUpdateState::UpdateFail) {
    start.Cancel();
    co_return false;
  }

  const bool hasResources = co_await NativeResourceEngine::instance()->Init();
  if (!hasResources) {
    Console::LogError("资源管理器加载失败");
    start.Cancel();
    co_return false;
  }
  co_await tasks::NextFrame(token);

  const bool isLaunched = co_await LoadAndLaunch(token);
  if (!isLaunched) co_return false;
  token.ThrowIfCancelled();
  engine::Resources::UnloadUnusedAssets();
  updater->Destroy();
  co_return true;
}

tasks::Task<bool> GameEngine::LoadAndLaunch(tasks::CancellationToken token) {
  const auto loader = std::make_shared<FrameWork::HotfixLoader>();
  const core::ScopeExit dispose([&loader] { loader->Dispose(); });

  if (needRestart) {
    if (!_assembly) {
      Console::LogError("热更后丢失Assembly");
      co_return false;
    }
    loader->assembly = _assembly;
  } else {
    const bool isLoaded = co_await loader->LoadRuntime(token);
    if (!isLoaded) {
      Console::LogError("fail to load game logic");
      // A cancelled run's window may be its successor's by now.
      if (!token.isCancelled()) OfferRestart(TipConfig::ErrorRebootTip);
      co_return false;
    }
    _assembly = loader->assembly;
  }

  token.ThrowIfCancelled();
  co_await WaitForSdkInit(token);
  const FrameWork::EntryCallback takeEntries = {this, &GameEngine::InitEntries};
  co_await loader->LoadEntries(takeEntries);
  co_return true;
}

tasks::Task<bool> GameEngine::WaitForSdkInit(tasks::CancellationToken token) {
  while (!SDK::NySdkManager::instance().IsSdkInitialized()) {
    co_await tasks::NextFrame(token);
    if (_destroyed) co_return false;
  }
  co_return true;
}

void GameEngine::Restart() { Updater::Restart(); }
