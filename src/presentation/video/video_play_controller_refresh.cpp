/*
 * Keeps the downloaded video in step with the host's. CheckDownload settles the addresses,
 * IsNeedDownload compares the checksums, and StartDownloadVideo fetches the file and has an active
 * object prepare its video again. With _autoCheck set, UpdateTime repeats this from the engine's
 * update.
 */
#include "launch/host/game_engine.h"
#include "launch/version/patch_config.h"
#include "launch/version/patcher.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/scope_exit.h"
#include "platform/engine/console.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/tasks/waits.h"
#include "presentation/video/download_util.h"
#include "presentation/video/video_play_controller.h"

namespace {

// It holds 32 digits.
constexpr std::uint64_t kMaxMd5FileSize = 64 * 1024;

std::string DefaultVideoFolder() {
  return core::Format("http://{0}:9950/CG",
                      engine::Settings::GetString("videoServerHost", "video.example.invalid"));
}

}  // namespace

// Nothing cancels a check or a download: the file is for the next run as much as for this one.
tasks::Task<> VideoPlayController::CheckDownload() {
  const auto useFolder = [this](const std::string& folder) {
    _originUrl = folder + "/PV.mp4";
    _originMd5Url = folder + "/md5.txt";
  };
  // Set before the wait, so that a playback failure meanwhile already has an address to download
  // from.
  useFolder(DefaultVideoFolder());
  while (!PatchConfig::patchInfo()) co_await tasks::NextFrame();

  const std::vector<std::string> folders =
      FrameWork::Patcher::ParseUrl(PatchConfig::patchInfo()->cg_urls);
  // No folders means no check at all, while an empty first entry keeps the default folder.
  if (folders.empty()) co_return;
  if (!folders.front().empty()) useFolder(folders.front());
  const bool isNeeded = co_await IsNeedDownload();
  if (isNeeded) StartDownloadVideo().Forget();
}

tasks::Task<bool> VideoPlayController::IsNeedDownload() {
  const std::string remote = co_await DownloadUtil::FetchWebText(_originMd5Url);
  // Without the host's checksum a download is worth trying only if the packaged video has failed
  // before. The empty text then differs from a stored checksum, which leads to the download.
  if (remote.empty() && !_playPersistentFirst) co_return false;
  const std::filesystem::path local = _targetUrl.parent_path() / "md5.txt";
  // The checksum is installed together with the video, so without it there is no finished download
  // to keep.
  if (!std::filesystem::is_regular_file(local)) co_return true;
  try {
    co_return core::AsText(core::ReadFile(local, kMaxMd5FileSize)) != remote;
  } catch (const core::IoError& error) {
    // The download replaces the file with the video it belongs to.
    engine::Console::LogWarning(
        core::Format("The video's checksum is read again from the host: {0}", error.what()));
    co_return true;
  }
}

tasks::Task<> VideoPlayController::StartDownloadVideo() {
  // The periodic check and the recovery from a failure can both ask for a download; the second
  // request is dropped.
  if (_isDownloading) co_return;
  _isDownloading = true;
  // Clears the flag also when Download throws, as it does when the disk fails.
  const core::ScopeExit finished([this] { _isDownloading = false; });
  const bool succeeded = co_await DownloadUtil::Download(_originUrl, _targetUrl);
  if (succeeded && !isDestroyed()) OnDownloadSuccess();
}

void VideoPlayController::OnDownloadSuccess() {
  // A hidden object needs nothing now, since its next enable looks for the file again.
  if (gameObject()->activeInHierarchy()) PrepareVideo();
}

tasks::Task<> VideoPlayController::HookRecheck() {
  while (!GameEngine::HasInstance()) co_await tasks::NextFrame();
  // Disabled meanwhile, and so past the point that takes the hook out again.
  if (isDestroyed() || !enabled() || !gameObject()->activeInHierarchy()) co_return;
  _recheckHook =
      GameEngine::instance()->onUpdate.Subscribe({this, &VideoPlayController::UpdateTime});
}

void VideoPlayController::UpdateTime() {
  if (!_autoCheck) return;
  _checkTimer += engine::Time::unscaledDeltaTime();
  // With a wait of 10 and frames of 0.5 seconds, the check comes at 10.5, and the timer restarts
  // from 0.
  if (_checkTimer <= _waitTime) return;
  _checkTimer = 0;
  CheckDownload().Forget();
}
