#include "launch/version/patcher.h"

#include <algorithm>

#include "bridges/sdk/ny_sdk_manager.h"
#include "foundation/awaitables/async_complete_extensions.h"
#include "foundation/game_util/game_util.h"
#include "foundation/http/custom_http_client.h"
#include "foundation/settings/cache_util.h"
#include "launch/config/asset_config.h"
#include "launch/config/launch_config.h"
#include "launch/hotfix/native_resource_engine.h"
#include "launch/packages/initializer.h"
#include "launch/update/updater.h"
#include "launch/version/patch_config.h"
#include "launch/window/game_updater_window.h"
#include "platform/core/text.h"
#include "platform/engine/application.h"
#include "platform/packages/package_manager.h"

namespace FrameWork {
namespace {

using engine::Application;
using engine::Console;
using Patch::Config::TipConfig;

constexpr int kRequestTimeoutSeconds = 10;
constexpr std::chrono::milliseconds kNoticeDelay(1000);
constexpr int kForcedUpgrade = 1;
constexpr int kSuggestedUpgrade = 2;
constexpr int kCancelOnlyCloses = 2;

}  // namespace

tasks::Task<ResUpdateState> Patcher::Check(std::string preloadedVersion) {
  resVers = co_await ResourceVersion(std::move(preloadedVersion));
  if (resVers.empty()) resVers = "0";
  if (_updateWindows) {
    _updateWindows->txtVersion->text = core::Format("版本号 {0}.{1}.{2}", PatchConfig::MainVersion,
                                                    PatchConfig::PatchVersion, resVers);
    _updateWindows->gameObject()->SetActive(true);
  }

  co_await RequestServerInfo();
  Reply reply = loader->Current();
  while (!token.isCancelled()) {
    if (!reply) {
      loader->Reset();
      ShowNetworkDialog();
      reply = co_await AsyncCompleteExtensions::WaitResult(loader, token);
      // A later endpoint can answer while the dialog for an earlier one is still showing.
      if (reply) _updateWindows->CloseMessageBox();
      continue;
    }
    if (reply->ret == kForcedUpgrade) {
      ShowForcedUpgrade(*reply);
      break;
    }
    if (reply->ret == kSuggestedUpgrade) {
      const ResUpdateState choice = co_await SuggestUpgrade(reply);
      if (choice == ResUpdateState::NeedRecheck || token.isCancelled()) continue;
    }
    if (reply->status == 0) {
      Admit(reply);
      co_return ResUpdateState::UpdateSuccess;
    }
    loader->Reset();
    co_await ShowNotice(reply->rebootNotice);
    reply = co_await AsyncCompleteExtensions::WaitResult(loader, token);
  }
  co_return ResUpdateState::UpdateFail;
}

tasks::Task<std::string> Patcher::ResourceVersion(std::string preloadedVersion) {
  if (NativeResourceEngine::assetVersion() != NativeResourceEngine::EmptyAssetVersion) {
    co_return NativeResourceEngine::assetVersion();
  }
  if (!preloadedVersion.empty()) co_return preloadedVersion;
  tasks::Routine initialization = Initializer::InitPackage(
      LaunchConfig::instance()->playMode(), std::string(AssetConfig::DefaultAssetPackage),
      std::string(packages::kBuildPipeline), nullptr);
  co_await initialization;
  const auto package = packages::PackageManager::TryGetPackage(AssetConfig::DefaultAssetPackage);
  co_return package ? package->version() : std::string();
}

tasks::Task<ResUpdateState> Patcher::RequestServerInfo() {
  const std::string endpoints = PatchConfig::patchServerUrl();
  const std::string query = Query();
  bool hasAsked = false;
  for (const std::string_view endpoint : core::Split(endpoints, '|')) {
    if (endpoint.empty() || token.isCancelled()) continue;
    hasAsked = true;
    const ResUpdateState state = co_await RequestServerInfo(std::string(endpoint) + query);
    if (state == ResUpdateState::UpdateSuccess) co_return state;
  }
  // A check that waits after a retry would otherwise wait for ever.
  if (!hasAsked) loader->SetComplete(nullptr);
  co_return ResUpdateState::UpdateFail;
}

tasks::Task<ResUpdateState> Patcher::RequestServerInfo(std::string url) {
  if (_updateWindows) _updateWindows->SetTip(PatchConfig::Tip(TipConfig::PatchLoadingMsg));
  Reply reply;
  try {
    const auto request = Network::CustomHttpClient::Get(url, kRequestTimeoutSeconds);
    const Network::NetHttpResp response = co_await request;
    if (response.successed) {
      reply = std::make_shared<PatchInfo>(PatchInfo::Parse(response.respText.value_or("")));
    } else {
      Console::LogError("查询版本服数据失败: " + url + ", error: " + response.errMsg.value_or(""));
    }
  } catch (const std::exception& error) {
    Console::LogException(error);
    Console::LogError("版本信息拉取失败: " + url);
  }
  loader->SetComplete(reply);
  co_return reply ? ResUpdateState::UpdateSuccess : ResUpdateState::UpdateFail;
}

// The check waits for the loader, so no failure may leave it pending.
tasks::Task<> Patcher::RequestAgain() {
  try {
    co_await RequestServerInfo();
  } catch (const std::exception& error) {
    Console::LogException(error);
    loader->SetComplete(nullptr);
  }
}

std::string Patcher::Query() const {
  const LaunchConfig defaults;
  const LaunchConfig& config = LaunchConfig::instance() ? *LaunchConfig::instance() : defaults;
  std::string query = core::Format("?srv={0}&os_type={1}&main_ver={2}&sub_ver={3}&res_ver={4}",
                                   config.serverTag(), LoginOSType::Android, config.mainVersion,
                                   config.patchVersion, net::PercentEncode(resVers));
  for (const auto& [key, value] : {std::pair("&package_name=", GameUtil::GetPackageName()),
                                   std::pair("&channel_id=", GetChannelId()),
                                   std::pair("&app_version=", Application::version())}) {
    if (!value.empty()) query += key + net::PercentEncode(value);
  }
  return query;
}

std::string Patcher::GetChannelId() {
  return SDK::NySdkManager::instance().GetRealChannelId().value_or("");
}

void Patcher::ShowNetworkDialog() {
  _updateWindows->SetTip(PatchConfig::Tip(TipConfig::NetErrotMsg));
  const auto quit = [loader = loader] {
    Application::Quit();
    loader->SetComplete(nullptr);
  };
  _updateWindows->ShowNoticeWithTitle(
      PatchConfig::Tip(TipConfig::NetErrorContent), PatchConfig::Tip(TipConfig::NetErrorTitle),
      {shared_from_this(), &Patcher::AskAgain}, PatchConfig::Tip(TipConfig::NetErrorBtn1), quit,
      PatchConfig::Tip(TipConfig::NetErrorBtn2));
}

void Patcher::ShowForcedUpgrade(const PatchInfo& reply) {
  const auto open = [url = reply.patch_url] {
    if (!url.empty()) Application::OpenUrl(url);
  };
  _updateWindows->ShowMessageBox(PatchConfig::Tip(TipConfig::PatchDownloadContent), open, nullptr,
                                 "", false);
}

tasks::Task<ResUpdateState> Patcher::SuggestUpgrade(Reply reply) {
  const std::string version = reply->main_ver + "." + reply->sub_ver;
  if (CacheUtil::GetString(PatchUpdateKey) == version) co_return ResUpdateState::UpdateSuccess;

  const auto choice = std::make_shared<AsyncCompleteOperation<ResUpdateState>>();
  const auto accept = [choice, url = reply->patch_url] {
    if (url.empty()) {
      Console::LogError("整包更新地址为空");
      return choice->SetComplete(ResUpdateState::UpdateSuccess);
    }
    Application::OpenUrl(url);
    Updater::SetUpdated();
    choice->SetComplete(ResUpdateState::NeedRecheck);
  };
  const auto decline = [choice, version] {
    CacheUtil::SetString(PatchUpdateKey, version);
    CacheUtil::Save();
    choice->SetComplete(ResUpdateState::UpdateSuccess);
  };
  const std::string text = GameUtil::GetFormatString(reply->suggest_text);
  _updateWindows->ShowNoticeWithTitle(text, text, accept,
                                      PatchConfig::Tip(TipConfig::PatchDownloadBtn1), decline,
                                      PatchConfig::Tip(TipConfig::PatchDownloadBtn2), false);
  const ResUpdateState result = co_await AsyncCompleteExtensions::WaitResult(choice, token);
  _updateWindows->CloseMessageBox();
  co_return result;
}

tasks::Task<> Patcher::ShowNotice(PatchNotice patchNotice) {
  co_await tasks::Delay(kNoticeDelay, tasks::TimeMode::Scaled);
  if (token.isCancelled()) co_return;
  const auto cancel = [window = _updateWindows, loader = loader,
                       onlyCloses = patchNotice.btn2Type == kCancelOnlyCloses] {
    if (onlyCloses) {
      window->CloseNotice();
    } else {
      Application::Quit();
    }
    loader->SetComplete(nullptr);
  };
  _updateWindows->ShowNotice(patchNotice, {shared_from_this(), &Patcher::AskAgain}, cancel);
}

// The update still tries an empty host, and fails there with a bad address; this says why.
void Patcher::Admit(const Reply& reply) {
  if (std::ranges::any_of(reply->res_urls, [](const std::string& url) { return url.empty(); })) {
    Console::LogError(
        "The version reply names no resource host: it needs res_url, or res_urls without an empty "
        "entry");
  }
  if (const auto config = LaunchConfig::instance()) config->UpdateLoginUrl(reply->login_url);
  PatchConfig::UpdatePatchInfo(reply);
  PatchConfig::SetResHost(reply->res_url);
}

}  // namespace FrameWork
