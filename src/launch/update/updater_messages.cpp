/*
 * Shows the patch operation's reports on the updater window and turns the player's answers into
 * requests or into a new round of hosts. HandleUpdateEvent sorts the messages; failures go to
 * OnFail, which moves on to the next host while there is one, or to OnError, which asks with a
 * box. A retry of the download stays within the running operation, while StartOver aborts it and
 * lets Start's loop go on. The texts come from PatchConfig, with the built-in ones as the
 * fallback.
 */
#include <algorithm>
#include <set>

#include "launch/update/update_events.h"
#include "launch/update/updater.h"
#include "launch/version/patch_config.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"

namespace FrameWork {
namespace {

using Patch::Config::TipConfig;

// Gives mebibytes with one decimal: 1572864 bytes become "1.5". `atLeast` is in mebibytes too.
std::string SizeText(std::int64_t bytes, float atLeast = 0) {
  return core::Format("{0:f1}", std::max(static_cast<float>(bytes) / (1024 * 1024), atLeast));
}

// A damaged override file must not keep the update from running. A text that does not fit is
// reported once, when its id is not yet among `reported`.
template <class... Args>
std::string FormatTip(std::set<int>& reported, int id, const Args&... args) {
  const std::string text = PatchConfig::Tip(id);
  try {
    return core::Format(text, args...);
  } catch (const core::FormatError& error) {
    // ShowProgress formats its text anew for each progress report, so without the set one bad line
    // would be logged over and over.
    if (reported.insert(id).second) {
      engine::Console::LogWarning(core::Format(
          "PatchConfig.txt: the line \"{0}|{1}\" does not fit the placeholders of its text ({2}), "
          "so the default text is used",
          id, text, error.what()));
    }
    // Outside the try: a default text that does not fit its arguments throws to the caller.
    return core::Format(TipConfig::DefaultStr(id), args...);
  }
}

void AskToDownload(GameUpdaterWindow& window, const UpdateEvents::WillUpdate& pending,
                   std::set<int>& reported) {
  const core::Action<> begin = &UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage;
  // On a local network the download begins without a question. Otherwise the operation waits until
  // the box sends the request.
  if (engine::Application::info().reachability == engine::Reachability::LocalAreaNetwork)
    return begin();
  // The lower bound keeps a small download from being announced as 0.0: 20480 bytes are about 0.02
  // and are shown as 0.1.
  window.ShowMessageBox(FormatTip(reported, TipConfig::ResUpdateConfirmFormat, pending.TotalCount,
                                  SizeText(pending.TotalSizeBytes, 0.1f)),
                        begin);
}

void ShowProgress(GameUpdaterWindow& window, const UpdateEvents::DownloadUpdate& progress,
                  std::set<int>& reported) {
  // Both counts are cast before the division, as whole numbers would give 0 until the end: 3 of 4
  // files is 0.75. The total must not be 0.
  window.UpdateProgress(static_cast<float>(progress.CurrentDownloadCount) /
                        static_cast<float>(progress.TotalDownloadCount));
  window.UpdateTip(FormatTip(reported, TipConfig::ResUpdateProgressFormat,
                             progress.CurrentDownloadCount, progress.TotalDownloadCount,
                             SizeText(progress.CurrentDownloadSizeBytes),
                             SizeText(progress.TotalDownloadSizeBytes)));
}

}  // namespace

void Updater::HandleUpdateEvent(const IUpdateEvent& message) {
  if (MessageAs<UpdateEvents::InitFailed>(message)) {
    OnFail(TipConfig::ResUpdateErrorInit);
  } else if (const auto* stage = MessageAs<UpdateEvents::PatchStatesChange>(message)) {
    _updateWindow->UpdateTip(stage->Tips);
    // None marks a report that changes the text alone, so the state set by an earlier stage stays.
    if (stage->updateState != ResUpdateState::None)
      _updateWindow->setUpdateState(stage->updateState);
  } else if (const auto* pending = MessageAs<UpdateEvents::WillUpdate>(message)) {
    AskToDownload(*_updateWindow, *pending, _reportedTips);
  } else if (const auto* progress = MessageAs<UpdateEvents::DownloadUpdate>(message)) {
    ShowProgress(*_updateWindow, *progress, _reportedTips);
  } else if (MessageAs<UpdateEvents::VersionUpdateFailed>(message)) {
    OnFail(TipConfig::ResUpdateErrorRequest);
  } else if (MessageAs<UpdateEvents::ManifestUpdateFailed>(message)) {
    OnFail(TipConfig::ResUpdateErrorRequest, true);
  } else if (const auto* failure = MessageAs<UpdateEvents::DownloadFailed>(message)) {
    ReportDownloadFailure(*failure);
    // Asks at whichever host this is, unlike OnFail, because the retry goes on with the same
    // operation and host.
    OnError(PatchConfig::Tip(TipConfig::ResUpdateErrorDownload), true, &Updater::RetryDownload);
  } else {
    throw core::NotImplementedError(core::FullTypeName(typeid(message)));
  }
}

// A download that fails as a whole names no file. Its cause is that of its first failed file, which
// has been reported with the file already, unless no file failed.
void Updater::ReportDownloadFailure(const UpdateEvents::DownloadFailed& failure) {
  if (!failure.FileName.empty()) {
    engine::Console::LogWarning(
        core::Format("更新文件: {0} 失败! {1}", failure.FileName, failure.Error));
    _reportedFailures.insert(failure.Error);
  } else if (!_reportedFailures.contains(failure.Error)) {
    engine::Console::LogWarning("The download failed: " + failure.Error);
  }
}

void Updater::OnFail(int tipId, bool fixAsset) {
  // Before the first patch begins there is no operation to abort or retry, and Start deals with
  // the failure itself.
  if (!_operation) return;
  // With three hosts, a failure at index 0 or 1 aborts and Start tries the next one; at index 2
  // the player is asked.
  if (!IsAtLastHost()) return _operation->Abort();
  // Going on to the download would use the old manifest, and end with a stale game.
  OnError(PatchConfig::Tip(tipId), fixAsset, &Updater::StartOver);
}

void Updater::OnError(std::string errorTip, bool fixAsset, void (Updater::*retry)()) {
  if (!_operation) return;
  // shared_from_this throws std::bad_weak_ptr if no shared_ptr holds this Updater.
  const core::Action<> repair = {shared_from_this(), &Updater::OnClickFixAsset};
  _updateWindow->ShowMessageBox(std::move(errorTip), {shared_from_this(), retry},
                                fixAsset ? repair : nullptr,
                                fixAsset ? PatchConfig::Tip(TipConfig::ErrorUpdateFix) : "");
}

void Updater::RetryDownload() {
  _updateWindow->setUpdateState(ResUpdateState::UpdateFail);
  // Leads the operation back to CreateDownloader, so the version and manifest steps are not
  // repeated.
  UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
}

// Start goes on with the host after this one, which is the first.
void Updater::StartOver() {
  _updateWindow->setUpdateState(ResUpdateState::UpdateFail);
  // Start adds 1 before the next round: with three hosts the index becomes 2, and (2 + 1) % 3 is
  // 0.
  _resUrlCheckIndex = _resUrlCheckCount - 1;
  _operation->Abort();
}

void Updater::OnClickFixAsset() {
  _updateWindow->CloseMessageBox();
  // The operation must end before the folder is deleted, or its download could still write there.
  // Start looks at the operation again only in a later frame, so the deletion is over before the
  // package is initialised anew.
  StartOver();
  DeletePackages();
}

void Updater::OnDownload(const std::string& fileName, std::int64_t /*sizeBytes*/) {
  SetUpdated();
  const auto matches = [&](const std::string& ending) { return fileName.ends_with(ending); };
  // Matches the end of the name, so "main_bytes.rawfile" counts as well. The start of the download
  // is enough to set the flag, and Init clears it.
  if (std::ranges::any_of(_bundlesNeedRestart, matches)) _needRestart = true;
}

}  // namespace FrameWork
