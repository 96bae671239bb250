#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/awaitables/async_complete_operation.h"
#include "launch/version/patch_info.h"
#include "launch/version/res_update_state.h"
#include "platform/engine/object.h"
#include "platform/tasks/cancellation.h"
#include "platform/tasks/task.h"

class GameUpdaterWindow;

namespace FrameWork {

// Asks the version server whether this client may start, and settles every other answer with the
// player. Hold it in a shared_ptr: its requests and boxes keep it alive. Main thread only.
class Patcher : public std::enable_shared_from_this<Patcher> {
 public:
  using Reply = std::shared_ptr<const PatchInfo>;
  using Loader = AsyncCompleteOperation<Reply>;

  Patcher(tasks::CancellationToken token, engine::Ref<GameUpdaterWindow> patchWindow,
          std::shared_ptr<Loader> loader)
      : token(std::move(token)),
        loader(std::move(loader)),
        _updateWindows(std::move(patchWindow)) {}

  tasks::CancellationToken token;
  // Every request completes this, with its reply or with null.
  std::shared_ptr<Loader> loader;
  // The client's resource version.
  std::string resVers;

  // UpdateSuccess once the client is admitted, with the reply stored in PatchConfig. UpdateFail for
  // a forced upgrade or a cancelled start.
  tasks::Task<ResUpdateState> Check(std::string preloadedVersion = std::string());

  // Turns each "\/" into "/".
  [[nodiscard]] static std::string ParseUrl(std::string_view urlIn) { return UnescapeUrl(urlIn); }
  [[nodiscard]] static std::vector<std::string> ParseUrl(std::vector<std::string> urlIn) {
    return UnescapeUrl(std::move(urlIn));
  }

 private:
  static constexpr std::string_view PatchUpdateKey = "CHECKPATCH_UPDATE_TIP";

  static tasks::Task<std::string> ResourceVersion(std::string preloadedVersion);
  tasks::Task<ResUpdateState> RequestServerInfo();
  tasks::Task<ResUpdateState> RequestServerInfo(std::string url);
  [[nodiscard]] std::string Query() const;
  static std::string GetChannelId();

  void ShowNetworkDialog();
  void ShowForcedUpgrade(const PatchInfo& reply);
  tasks::Task<ResUpdateState> SuggestUpgrade(Reply reply);
  tasks::Task<> ShowNotice(PatchNotice patchNotice);
  void AskAgain() { RequestAgain().Forget(); }
  tasks::Task<> RequestAgain();
  static void Admit(const Reply& reply);

  engine::Ref<GameUpdaterWindow> _updateWindows;
};

}  // namespace FrameWork
