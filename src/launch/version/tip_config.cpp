#include "launch/version/tip_config.h"

#include "launch/version/patch_config.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/net/web_request.h"

namespace Patch::Config {

TipConfig::TipConfig()
    : _configs{
          {NetErrorTitle, "温馨提示"},
          {NetErrorContent,
           "当前网络不可用,请确认网络开启后点击重试.如果确认网络已开启,"
           "请查看是否开启游戏网络权限."},
          {NetErrorBtn1, "重试"},
          {NetErrorBtn2, "退出"},
          {NetErrotMsg, "网络异常"},
          {PatchErrorTitle, "温馨提示"},
          {PatchErrorContent, "版本信息拉取失败,是否重新检查?"},
          {PatchErrorBtn1, "重试"},
          {PatchErrorBtn2, "退出"},
          {PatchErrorMsg, "版本信息检查失败"},
          {PatchLoadingMsg, "正在检查客户端版本信息..."},
          {PatchDownloadTitle, "温馨提示"},
          {PatchDownloadBtn1, "更新"},
          {PatchDownloadBtn2, "取消"},
          {PatchDownloadContent, "检测到客户端有更新,是否跳转到更新界面进行更新?"},
          {ResUpdateTipDefault, "正在获取版本信息..."},
          {ResUpdateTipInitPackage, "初始化资源包..."},
          {ResUpdateTipClearCache, "清理未使用的缓存文件..."},
          {ResUpdateTipCreateDownloader, "创建补丁下载器..."},
          {ResUpdateTipDownload, "开始下载补丁文件..."},
          {ResUpdateTipManifest, "更新资源清单..."},
          {ResUpdateTipVersion, "获取最新的资源版本..."},
          {ResUpdateTipComplete, "更新成功."},
          {ResUpdateErrorInit, "初始化资源失败."},
          {ResUpdateConfirmFormat, "发现更新, 更新文件数量 {0}, 更新大小 {1}MB"},
          {ResUpdateProgressFormat, "{0}/{1} {2}MB/{3}MB"},
          {ResUpdateErrorRequest, "更新失败,请检查网络是否连接."},
          {ResUpdateErrorDownload, "更新失败,请稍后重试."},
          {RebootTip, "更新成功,客户端需要重新启动,点击确认退出游戏后重新进入."},
          {RebootTipIos, "更新成功,客户端需要重启后进入游戏,点击确认重启."},
          {ErrorRebootTip, "启动失败,客户端需要重新启动,点击确认退出游戏后重新进入."},
          {ErrorRebootTipIos, "启动失败,客户端需要重启,点击确认重启."},
          {ErrorUpdateFix, "修复资源"},
          {UpdateBtn1, "确认"},
          {EnterGame, "更新完成,准备进入游戏"},
      } {}

tasks::Task<> TipConfig::Load() {
  _initialized = false;
  net::WebRequest request("file://" + PatchConfig::patchConfigPath());
  try {
    co_await request.Send();
    if (request.responseCode() != 200) {
      engine::Console::LogWarning("fail to load config file " + request.error());
    } else if (request.text().empty()) {
      engine::Console::LogWarning("没有找到文件PatchConfig.txt");
    } else {
      Merge(request.text());
    }
  } catch (const std::exception& error) {
    const int code = request.responseCode();
    if (code != 400 && code != 404 && code != 502) engine::Console::LogException(error);
  }
  _initialized = true;
}

void TipConfig::Merge(std::string_view overrides) {
  for (const std::string_view line : core::Split(overrides, '\n')) {
    const auto parts = core::Split(core::Trim(line), '|');
    const int id = core::ParseInteger<int>(parts[0]).value_or(0);
    if (parts.size() >= 2 && id != 0) _configs[id] = parts[1];
  }
}

std::string TipConfig::GetStr(int id) const {
  if (const auto found = _configs.find(id); found != _configs.end()) return found->second;
  engine::Console::LogError(core::Format("没有找到id为: {0}的提示文本", id));
  return {};
}

std::string TipConfig::DefaultStr(int id) { return TipConfig().GetStr(id); }

}  // namespace Patch::Config
