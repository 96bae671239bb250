/*
 * Takes the video from the choice of its source to playback or failure. PrepareVideo starts the
 * player, and either the player's event or the time-out watch then leads to OnVideoPrepared or
 * HandleVideoPlaybackFailure. Each preparation raises _prepareRequestVersion, by which an older
 * watch knows that it is out of date. A failure enters the fallback mode, which nothing here
 * leaves and in which no further video is prepared or played.
 */
#include <chrono>

#include "foundation/events/event_manager.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/key_value_store.h"
#include "platform/java/permissions.h"
#include "platform/tasks/waits.h"
#include "presentation/video/video_play_controller.h"

namespace {

constexpr int VideoPrepareTimeoutMilliseconds = 15000;

}  // namespace

tasks::Task<> VideoPlayController::CheckAndPrepareVideo() {
  if (!_player) co_return;
  PrepareVideo();
  // Not awaited, so the source chosen above need not wait for the network. A download that
  // succeeds later calls PrepareVideo again.
  CheckDownload().Forget();
  if (_autoCheck) co_await HookRecheck();
}

std::string VideoPlayController::GetVideoURL() {
  const engine::ApplicationInfo& application = engine::Application::info();
  std::error_code ignored;
  // Also records the choice for HandleVideoPlaybackFailure, which recovers only from a failed
  // packaged video. Outside an editor the downloaded file wins when it exists; an error while
  // looking for it counts as its absence.
  _playingSteaming = (application.isEditor() && _playLocalVideo) ||
                     !std::filesystem::is_regular_file(_targetUrl, ignored);
  return _playingSteaming ? application.streamingAssetsPath() / "CG.mp4" : _targetUrl;
}

void VideoPlayController::PrepareVideo() {
  if (!_player || _videoFallbackActive) return;
  playFail = _videoPrepared = _videoPlayStarted = false;
  // Taken before the player is touched, so that whatever ends this preparation raises the number
  // past the one the watch is given.
  const int requestVersion = ++_prepareRequestVersion;
  const std::string url = GetVideoURL();
  if (core::Trim(url).empty()) {
    HandleVideoPlaybackFailure("VideoPlayer Prepare URL is empty.");
    return;
  }

  DebugLog("Preparing " + url);
  try {
    _player->setUrl(url);
    // A running splash already covers the screen, so the mask is shown only without one.
    SetShown(_mask, !_isShowingSplash);
    // The error event can arrive inside this call; the watch is then stale from its start.
    _player->Prepare();
    WatchVideoPrepareTimeout(requestVersion).Forget();
  } catch (const std::exception& error) {
    HandleVideoPlaybackFailure(core::Format("VideoPlayer Prepare exception: {0}", error.what()));
  }
}

tasks::Task<> VideoPlayController::WatchVideoPrepareTimeout(int requestVersion) {
  // Unscaled time lets the 15 seconds run out even while the game's time is paused.
  co_await tasks::Delay(std::chrono::milliseconds(VideoPrepareTimeoutMilliseconds),
                        tasks::TimeMode::Unscaled, destroyToken());
  if (_videoFallbackActive || _prepareRequestVersion != requestVersion || _videoPrepared) co_return;
  // The player can be ready although its event has not been handled; that counts as success, not
  // as a time-out.
  if (_player && _player->isPrepared()) {
    OnVideoPrepared(_player);
  } else {
    HandleVideoPlaybackFailure(
        core::Format("VideoPlayer Prepare timeout after {0} ms.", VideoPrepareTimeoutMilliseconds));
  }
}

void VideoPlayController::OnVideoPrepared(const engine::Ref<video::VideoPlayer>& source) {
  if (_videoFallbackActive) return;
  if (!source || source != _player || !source->isPrepared()) {
    HandleVideoPlaybackFailure("VideoPlayer prepareCompleted returned an invalid player state.");
    return;
  }
  _videoPrepared = true;
  // Retires the watch of this preparation.
  ++_prepareRequestVersion;
  // During the splash a ready video waits, unless _playRequestedAfterSplash says that the splash
  // need not be finished.
  if (!_isShowingSplash || _playRequestedAfterSplash) FinishStartupSplash();
}

void VideoPlayController::VideoReceived(const engine::Ref<video::VideoPlayer>& /*source*/,
                                        std::string_view message) {
  HandleVideoPlaybackFailure(message);
}

void VideoPlayController::StartPlayVideo() {
  // _videoPlayStarted makes a second call harmless, so the splash and the event may both ask for
  // playback.
  if (_videoFallbackActive || _videoPlayStarted || !_player || !_videoPrepared) return;
  if (!_player->isPrepared()) {
    HandleVideoPlaybackFailure("VideoPlayer is no longer prepared before Play.");
    return;
  }

  DebugLog("Playing " + _player->url());
  try {
    _player->Play();
    // Set only after Play returns, so a throw leaves it false.
    _videoPlayStarted = true;
    SetShown(_mask, false);
  } catch (const std::exception& error) {
    HandleVideoPlaybackFailure(core::Format("VideoPlayer Play exception: {0}", error.what()));
  }
}

void VideoPlayController::StopVideo() {
  if (!_player) return;
  _player->Stop();
  _player->setUrl("");
}

void VideoPlayController::HandleVideoPlaybackFailure(std::string_view message) {
  engine::Console::LogError(core::Format("VideoPlayer error: {0}", message));
  // A later failure is logged but goes no further, so the recovery and the broadcast happen once.
  if (!EnterVideoFallbackMode()) return;

  if (_playingSteaming) {
    try {
      // Stored for the next run, where IsNeedDownload then asks for a download even without a
      // checksum from the host.
      engine::KeyValueStore::Persistent().SetInt(kPlayPersistentFirstKey, 1);
      QueryAndroidStoragePermissions();
      // The address is empty until CheckDownload has run, as when the very first preparation fails
      // at once.
      if (!_originUrl.empty()) StartDownloadVideo().Forget();
    } catch (const std::exception& error) {
      engine::Console::LogError(
          core::Format("VideoPlayer failure recovery error: {0}", error.what()));
    }
  }
  EventManager::Broadcast("VideoPlayError");
}

bool VideoPlayController::EnterVideoFallbackMode() {
  // The flag is set before the player is stopped and the objects are hidden, so a failure reported
  // during those steps gets false here.
  if (_videoFallbackActive) return false;
  playFail = _videoFallbackActive = true;
  _videoPrepared = _videoPlayStarted = _isShowingSplash = false;
  ++_prepareRequestVersion;
  StopVideo();
  for (const auto& object : {_splash, _mask, _bgBlack, gameObject()}) SetShown(object, false);
  return true;
}

void VideoPlayController::QueryAndroidStoragePermissions() {
  for (const char* permission :
       {"android.permission.READ_EXTERNAL_STORAGE", "android.permission.WRITE_EXTERNAL_STORAGE"}) {
    if (!java::Permissions::IsGranted(permission)) java::Permissions::Request(permission);
  }
}
