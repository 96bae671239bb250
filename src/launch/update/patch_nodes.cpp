#include "launch/update/patch_nodes.h"

#include "launch/config/asset_config.h"
#include "launch/packages/initializer.h"
#include "launch/update/patch_operation.h"
#include "launch/update/update_events.h"
#include "launch/version/patch_config.h"
#include "platform/core/scope_exit.h"
#include "platform/engine/console.h"
#include "platform/engine/time.h"
#include "platform/net/transport.h"
#include "platform/packages/package_manager.h"
#include "platform/tasks/waits.h"

namespace {

using namespace std::chrono_literals;
using engine::Console;
using FrameWork::ResUpdateState;
using Patch::Config::TipConfig;
using Downloader = std::shared_ptr<packages::Downloader>;
using Mode = PatchOperation::EDownloadMode;

constexpr auto kVersionTimeout = 15s;
constexpr auto kManifestTimeout = 60s;
constexpr auto kPauseBeforeDownload = 100ms;
constexpr float kSecondsToWaitForDownloader = 5;

packages::DownloadOptions DownloadOptions() {
  return {.maxConcurrent = 10, .retries = 3, .timeout = net::StallTimeout()};
}

// The package's work ends with the routine that waits for it.
tasks::Routine Finish(std::shared_ptr<packages::Operation> operation) {
  const core::ScopeExit abort([&operation] { operation->Abort(); });
  co_await operation->Completion();
}

std::shared_ptr<packages::Package> Expect(std::shared_ptr<packages::Package> package) {
  if (!package) throw core::NullReferenceError("The package to patch does not exist");
  return package;
}

}  // namespace

void PatchNode::Stop() {
  ++_stopCount;
  _routines.StopAll();
}

bool PatchNode::ReportStage(int tipId, ResUpdateState state) {
  const int stopCount = _stopCount;
  UpdateEvents::PatchStatesChange::Broadcast(PatchConfig::Tip(tipId), state);
  return _stopCount == stopCount;
}

std::shared_ptr<packages::Package> PatchNode::package() const {
  return packages::PackageManager::GetPackage(Read<std::string>("PackageName"));
}

tasks::Routine Initializer::Work() {
  if (!ReportStage(TipConfig::ResUpdateTipInitPackage)) co_return;
  const OnFinish onFinish = [this](packages::OperationStatus status, const std::string& error,
                                   const std::string&) {
    if (status == packages::OperationStatus::Succeed) return _machine->ChangeState<UpdateVersion>();
    Console::LogWarning(error);
    UpdateEvents::InitFailed::SendEventMessage();
  };
  tasks::Routine initialization =
      InitPackage(Read<packages::PlayMode>("PlayMode"), Read<std::string>("PackageName"),
                  Read<std::string>("BuildPipeline"), onFinish);
  co_await initialization;
}

tasks::Routine UpdateVersion::Work() {
  if (!ReportStage(TipConfig::ResUpdateTipVersion)) co_return;
  const auto request = Expect(package())->RequestVersion(true, kVersionTimeout);
  co_await Finish(request);
  if (request->succeeded()) {
    _machine->SetBlackboardValue("PackageVersion", request->packageVersion());
    _machine->ChangeState<UpdateManifest>();
  } else {
    Console::LogWarning(request->error());
    UpdateEvents::VersionUpdateFailed::Broadcast();
  }
}

tasks::Routine UpdateManifest::Work() {
  if (!ReportStage(TipConfig::ResUpdateTipManifest)) co_return;
  const auto update = Expect(package())->UpdateManifest(Read<std::string>("PackageVersion"), true,
                                                        kManifestTimeout);
  co_await Finish(update);
  if (update->succeeded()) {
    _machine->ChangeState<CreateDownloader>();
  } else {
    Console::LogWarning(update->error());
    UpdateEvents::ManifestUpdateFailed::Broadcast();
  }
}

tasks::Routine CreateDownloader::Work() {
  if (!ReportStage(TipConfig::ResUpdateTipCreateDownloader)) co_return;
  const Mode mode = ReadOr("DownloadMode", Mode::Core);
  auto tags = ReadOr("DownloadTags", std::vector<std::string>());
  if (mode == Mode::Core || tags.empty())
    tags.assign(1, std::string(FrameWork::AssetConfig::CoreAssetTag));

  Downloader downloader;
  if (const auto source = package()) {
    constexpr auto kForUpdate = packages::DownloadFor::Update;
    downloader = mode == Mode::All ? source->CreateDownloader(DownloadOptions(), kForUpdate)
                                   : source->CreateDownloader(tags, DownloadOptions(), kForUpdate);
  }
  if (!downloader) {
    const auto name = Read<std::string>("PackageName");
    Console::LogError("Create downloader failed. package:" + name);
    UpdateEvents::DownloadFailed::Broadcast(name, "Create downloader failed.");
    co_return;
  }

  _machine->SetBlackboardValue("Downloader", downloader);
  if (downloader->totalCount() == 0) {
    _machine->ChangeState<UpdateComplete>();
  } else if (ReadOr("AutoDownload", false)) {
    _machine->ChangeState<DownloadFile>();
  } else {
    UpdateEvents::WillUpdate::Broadcast(downloader->totalCount(), downloader->totalBytes());
  }
}

tasks::Routine DownloadFile::Work() {
  if (!ReportStage(TipConfig::ResUpdateTipDownload)) co_return;
  co_await tasks::Delay(kPauseBeforeDownload, tasks::TimeMode::Unscaled);

  float budget = kSecondsToWaitForDownloader;
  for (bool isThere = _machine->GetBlackboardValue("Downloader").has_value(); !isThere;) {
    co_await tasks::NextFrame();
    isThere = _machine->GetBlackboardValue("Downloader").has_value();
    budget -= engine::Time::deltaTime();
    if (!isThere && budget <= 0) {
      Console::LogError("资源下载失败");
      UpdateEvents::DownloadFailed::Broadcast("", "Downloader is null.");
      co_return;
    }
  }

  const auto downloader = Read<Downloader>("Downloader");
  downloader->onError = &UpdateEvents::DownloadFailed::Broadcast;
  downloader->onProgress = &UpdateEvents::DownloadUpdate::Broadcast;
  downloader->Start();
  co_await Finish(downloader);
  if (downloader->succeeded()) {
    _machine->ChangeState<DownloadComplete>();
  } else {
    UpdateEvents::DownloadFailed::Broadcast("", downloader->error());
  }
}

tasks::Routine DownloadComplete::Work() {
  _machine->ChangeState<ClearCache>();
  co_return;
}

tasks::Routine ClearCache::Work() {
  if (!ReportStage(TipConfig::ResUpdateTipClearCache, ResUpdateState::UpdateSuccess)) co_return;
  const auto clearing = Expect(package())->ClearUnusedCacheFiles();
  co_await Finish(clearing);
  _machine->ChangeState<UpdateComplete>();
}

tasks::Routine UpdateComplete::Work() {
  ReportStage(TipConfig::ResUpdateTipComplete, ResUpdateState::UpdateSuccess);
  co_return;
}
