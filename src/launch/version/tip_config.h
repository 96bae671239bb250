#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tasks/task.h"

namespace Patch::Config {

// Every text that the updater shows, by id: the defaults, and what "PatchConfig.txt" in the
// persistent data folder replaces. Hold it in a shared_ptr. Main thread only.
class TipConfig : public std::enable_shared_from_this<TipConfig> {
 public:
  enum Id {
    NetErrorTitle = 1,
    NetErrorContent,
    NetErrorBtn1,
    NetErrorBtn2,
    NetErrotMsg,
    PatchErrorTitle,
    PatchErrorContent,
    PatchErrorBtn1,
    PatchErrorBtn2,
    PatchErrorMsg,
    PatchLoadingMsg,
    PatchDownloadTitle,
    PatchDownloadBtn1,
    PatchDownloadBtn2,
    PatchDownloadContent,
    ResUpdateTipDefault,
    ResUpdateTipInitPackage,
    ResUpdateTipClearCache,
    ResUpdateTipCreateDownloader,
    ResUpdateTipDownload,
    ResUpdateTipManifest,
    ResUpdateTipVersion,
    ResUpdateTipComplete,
    ResUpdateErrorInit,
    ResUpdateConfirmFormat,
    ResUpdateProgressFormat,
    ResUpdateErrorRequest,
    ResUpdateErrorDownload,
    RebootTip = 102,
    RebootTipIos,
    ErrorRebootTip,
    ErrorRebootTipIos,
    ErrorUpdateFix,
    UpdateBtn1,
    EnterGame,
  };

  TipConfig();

  // Merges the override file, if there is one. Afterwards `initialized` is true, whatever happened.
  tasks::Task<> Load();
  [[nodiscard]] bool initialized() const { return _initialized; }

  // Takes lines of an id, "|" and a text, and skips any other.
  void Merge(std::string_view overrides);

  // An id without a text is logged, and gives the empty text.
  [[nodiscard]] std::string GetStr(int id) const;
  [[nodiscard]] static std::string DefaultStr(int id);

  // Removes the defaults too.
  void Clear() { _configs.clear(); }

 private:
  std::map<int, std::string> _configs;
  bool _initialized = false;
};

}  // namespace Patch::Config
