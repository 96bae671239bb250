#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/awaitables/async_complete_operation.h"
#include "foundation/events/update_event_group.h"
#include "launch/update/patch_operation.h"
#include "launch/update/update_events.h"
#include "launch/window/game_updater_window.h"
#include "platform/core/reflection.h"
#include "platform/tasks/cancellation.h"

namespace FrameWork {

// One resource update of the default package: the version check, then the patch operation at each
// resource host in turn until one succeeds. It shows the operation's reports on the updater window,
// and speaks for the player. Hold it in a shared_ptr. Main thread only.
//
// Its static members end the client so that it starts again.
class Updater : public std::enable_shared_from_this<Updater> {
 public:
  static constexpr std::string_view ResUpdaterKey = "Res_State_Updated";

  // Goes on for as long as the player retries: a package that cannot be initialised at the last
  // host asks with a box, whose OK begins again at the first. A cancelled token ends it with
  // UpdateFail, or with the cancellation if it was waiting.
  tasks::Task<ResUpdateState> Start(tasks::CancellationToken token);

  [[nodiscard]] engine::Ref<GameUpdaterWindow> updateWindow() const { return _updateWindow; }
  // Whether code was downloaded in this run.
  [[nodiscard]] bool needRestart() const { return _needRestart; }

  // Destroys the window and leaves the bus.
  void Destroy();

  // Stores and saves 1 under ResUpdaterKey, once in a run.
  static void SetUpdated();
  // Deletes everything that was downloaded.
  static void DeletePackages();

  // Saves the persistent keys, and restarts the Android way.
  static void Restart();
  // Starts the application's launch intent and kills this process. A Java failure throws.
  static void OnAndroidRestart();

  // The store that started the game, from "platform=" on the command line, or "unknown". Nothing on
  // a mobile platform, and before it has been read.
  [[nodiscard]] static const std::optional<std::string>& launchPlatform() {
    return _launchPlatform;
  }
  static void InitializeLaunchPlatform();

 private:
  // Its result is the package's version.
  using InitRecord = std::shared_ptr<AsyncCompleteOperation<std::string>>;

  void Init();
  static InitRecord StartPackageInitialization();
  tasks::Task<ResUpdateState> CheckVersion(tasks::CancellationToken token);
  // False when the package cannot be initialised, whatever the error, which counts as InitFailed.
  tasks::Task<bool> EnsurePackageReadyForPatch(tasks::CancellationToken token);
  // Shows the tip in a box, and returns when its OK is pressed.
  tasks::Task<> AwaitRetry(int tipId, tasks::CancellationToken token);
  tasks::Task<bool> PatchFromCurrentHost(PatchOperation::EDownloadMode mode,
                                         tasks::CancellationToken token);

  [[nodiscard]] bool IsAtLastHost() const { return _resUrlCheckIndex >= _resUrlCheckCount - 1; }
  void HandleUpdateEvent(const IUpdateEvent& message);
  void ReportDownloadFailure(const UpdateEvents::DownloadFailed& failure);
  void OnFail(int tipId, bool fixAsset = false);
  void OnError(std::string errorTip, bool fixAsset, void (Updater::*retry)());
  void RetryDownload();
  void StartOver();
  void OnClickFixAsset();
  void OnDownload(const std::string& fileName, std::int64_t sizeBytes);

  // A PC build's relaunch, reached by name through reflection. Each of these ends by quitting.
  static void OnPCRestart();
  static void RestartGameWithSteam(std::uint32_t appId);
  static void RestartGameWithWeGame(std::uint32_t gameId);
  static void RestartGameWithTapTap();
  static void RestartGameWithLauncher();

  static const core::Type& _type;
  static inline bool _isUpdate = false;
  static inline std::optional<std::string> _launchPlatform;

  std::shared_ptr<PatchOperation> _operation;
  engine::Ref<GameUpdaterWindow> _updateWindow;
  int _resUrlCheckIndex = 0;
  int _resUrlCheckCount = 0;
  GameBase::Event::UpdateEventGroup _events;
  std::vector<std::string> _bundlesNeedRestart = {"bytes.rawfile"};
  bool _needRestart = false;
  // The causes of the files that failed to download in this run.
  std::set<std::string, std::less<>> _reportedFailures;
  // The ids whose text from PatchConfig.txt did not fit its placeholders, which have been logged.
  std::set<int> _reportedTips;
};

}  // namespace FrameWork
