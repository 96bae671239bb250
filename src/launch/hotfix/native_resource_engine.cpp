#include "launch/hotfix/native_resource_engine.h"

#include "launch/config/asset_config.h"
#include "platform/core/format.h"
#include "platform/engine/application.h"
#include "platform/engine/key_value_store.h"
#include "platform/packages/package_manager.h"
#include "platform/tasks/scheduler.h"

namespace {

constexpr std::string_view kVersionKey = "AssetBundleVersionCache";

void LogFailure(std::string_view path, std::string_view reason) {
  engine::Console::LogError(
      core::Format("Native hotfix asset load failed: {0}, {1}", path, reason));
}

}  // namespace

std::string NativeResourceEngine::_assetVersion(EmptyAssetVersion);

void NativeResourceEngine::HotfixCodeAsset::Release() {
  if (handle) handle->Release();
  textAsset = nullptr;
  handle = nullptr;
}

void NativeResourceEngine::OnAwake() {
  if (engine::Application::info().isPlaying) gameObject()->KeepAcrossScenes();
  _assetVersion = engine::KeyValueStore::Persistent().GetString(kVersionKey, EmptyAssetVersion);
}

void NativeResourceEngine::SetAssetVersion(std::string_view version) {
  engine::KeyValueStore::Persistent().SetString(kVersionKey, version);
}

tasks::Task<bool> NativeResourceEngine::Init() {
  _defaultPackage =
      packages::PackageManager::GetOrCreatePackage(FrameWork::AssetConfig::DefaultAssetPackage);
  packages::PackageManager::SetDefaultPackage(_defaultPackage);
  co_return true;
}

std::string NativeResourceEngine::GetHotfixAssetPath(std::string_view assetName) {
  return core::Format("Assets/{0}/{1}/{2}", FrameWork::AssetConfig::resourceFolder,
                      HotfixBundleName, assetName);
}

tasks::Task<std::shared_ptr<NativeResourceEngine::HotfixCodeAsset>>
NativeResourceEngine::LoadHotfixTextAsset(std::string assetName) {
  if (EngineState::gameDestroyed() || !HasInstance() || !instance()->isReady()) co_return nullptr;

  const std::string path = GetHotfixAssetPath(assetName);
  const auto handle = instance()->_defaultPackage->LoadTextAsset(path);
  if (!handle) {
    LogFailure(path, "handle is null");
    co_return nullptr;
  }
  co_await handle->Completion();
  if (handle->succeeded() && handle->textAsset()) {
    co_return std::make_shared<HotfixCodeAsset>(HotfixCodeAsset{handle->textAsset(), handle});
  }
  LogFailure(path,
             handle->succeeded() ? "asset is null" : core::Format("status {0}", handle->status()));
  handle->Release();
  co_return nullptr;
}

void NativeResourceEngine::LoadHotfixTextAsset(std::string assetName, OnLoaded callback) {
  LoadAndCall(std::move(assetName), std::move(callback)).Forget();
}

tasks::Task<> NativeResourceEngine::LoadAndCall(std::string assetName, OnLoaded callback) {
  std::shared_ptr<HotfixCodeAsset> asset;
  try {
    asset = co_await LoadHotfixTextAsset(std::move(assetName));
  } catch (...) {
    tasks::Scheduler::ReportUnobserved(std::current_exception());
  }
  if (callback) callback(asset);
}
