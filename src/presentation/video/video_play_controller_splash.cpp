/*
 * Shows still pictures before the game's video and loads them from the streaming assets.
 * DoAllSplash walks the list of names: DoSplash loads one picture, and ShowPicture fades it in,
 * holds it and fades it out in scaled time. PlayStartupSplashAsync instead fades whatever the
 * splash image already holds, in unscaled time, and starts the video while that picture goes. Both
 * paths share _splash and _splashRawImage, and their fades and delays carry the destroy token, so
 * the image has to be checked again after an await.
 */
#include <algorithm>
#include <chrono>
#include <cmath>

#include "launch/host/game_engine.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/time.h"
#include "platform/tasks/tween.h"
#include "platform/video/pictures.h"
#include "presentation/video/video_play_controller.h"

namespace {

constexpr std::chrono::milliseconds StartupSplashPlayOffset{150};
// SetSplashAlpha changes only the alpha, so a fade in first needs the colour set to white with
// alpha 0.
constexpr core::Color kClearWhite{1, 1, 1, 0};
constexpr core::Color kWhite{1, 1, 1, 1};

// On Android the streaming assets lie inside the application's archive, and have an address.
std::string AddressOf(const std::string& path) {
  const bool isAddress =
      path.find("://") != std::string::npos || core::ToLower(path).starts_with("jar:");
  return isAddress ? path : "file://" + std::filesystem::absolute(path).string();
}

// Cancellation is the normal end of a wait when the controller goes away, so it leaves no error in
// the log.
void LogUnlessCancelled(const std::exception& error) {
  if (dynamic_cast<const tasks::OperationCanceledError*>(&error)) return;
  engine::Console::LogError(core::ErrorReport::Of(error).ToString());
}

}  // namespace

tasks::Task<> VideoPlayController::PlayStartupSplashAsync() {
  const tasks::CancellationToken destroyed = destroyToken();
  co_await tasks::NextFrame(destroyed);
  // The fade in counts towards the minimum. With a minimum of 3 s and a fade out of 0.5 s, the
  // fade out begins 2.5 s from here and the picture is gone at about 3 s. If the fade in alone
  // takes longer, the loop below ends at once.
  const float fadeOutAt =
      engine::Time::realtimeSinceStartup() + minDurationKeySplash - eachSplashFadeOutDuration;

  SetShown(_splash, !_videoFallbackActive);
  if (_splashRawImage) _splashRawImage->color = kClearWhite;
  co_await FadeSplash(0, 1, eachSplashFadeInDuration, tasks::TimeMode::Unscaled);
  while (engine::Time::realtimeSinceStartup() < fadeOutAt) co_await tasks::NextFrame(destroyed);

  // The task is kept and awaited only further down, so that the video can be started without
  // waiting for the picture to vanish.
  const tasks::Task<> fadeOut =
      FadeSplash(1, 0, eachSplashFadeOutDuration, tasks::TimeMode::Unscaled);
  StartPlayVideo();
  co_await tasks::Delay(StartupSplashPlayOffset, tasks::TimeMode::Unscaled, destroyed);
  _playRequestedAfterSplash = true;
  // The splash may be hidden only after its fade has ended, otherwise the picture would disappear
  // in one step.
  co_await fadeOut;
  FinishStartupSplash();
}

void VideoPlayController::FinishStartupSplash() {
  // With the fallback active the splash objects and _isShowingSplash stay as they are, and no
  // video is started from here.
  if (_videoFallbackActive) return;
  _isShowingSplash = false;
  SetShown(_splash, false);
  if (_splashRawImage) _splashRawImage->texture = nullptr;
  SetShown(_bgBlack, false);
  // The mask covers the gap between the splash and the video, so it is needed only if the video
  // has not started yet.
  SetShown(_mask, !_videoPlayStarted);
  StartPlayVideo();
}

void VideoPlayController::ResetSplash() {
  SetShown(_splash, true);
  SetSplashAlpha(1);
  SetShown(_bgBlack, true);
}

void VideoPlayController::SetSplashAlpha(float alpha) {
  if (_splashRawImage) _splashRawImage->color.a = alpha;
}

tasks::Task<> VideoPlayController::FadeSplash(float from, float to, float seconds,
                                              tasks::TimeMode mode) {
  // Without an image the fade takes no time at all, so callers can't rely on it as a delay.
  if (!_splashRawImage) co_return;
  const core::Action<float> setAlpha = {this, &VideoPlayController::SetSplashAlpha};
  co_await tasks::Tween(from, to, seconds, setAlpha, mode, destroyToken());
}

// Returns true only if the picture was shown to its end. A failed load, a missing image, a
// cancellation or an error while showing gives false, so one bad picture doesn't stop the list.
tasks::Task<bool> VideoPlayController::DoSplash(std::string asstName, float fadeInDuration,
                                                float duration, float fadeOutDuration,
                                                bool logError) {
  const Picture picture = co_await LoadTextureInStreamingAssets(asstName, nullptr, logError);
  // The controller may have been destroyed during the download, so this check comes before the
  // splash is touched.
  if (isDestroyed() || !_splashRawImage) co_return false;
  if (picture) {
    DebugLog("Showing " + asstName);
    try {
      // The await has to stand inside the try, or an exception from a fade or the hold would pass
      // the handler by.
      co_return co_await ShowPicture(picture, fadeInDuration, duration, fadeOutDuration);
    } catch (const std::exception& error) {
      LogUnlessCancelled(error);
    }
  }
  SetShown(_splash, false);
  co_return false;
}

tasks::Task<bool> VideoPlayController::ShowPicture(Picture picture, float fadeInDuration,
                                                   float duration, float fadeOutDuration) {
  ResetSplash();
  _splashRawImage->texture = std::move(picture);
  if (fadeInDuration > 0) {
    _splashRawImage->color = kClearWhite;
    co_await FadeSplash(0, 1, fadeInDuration, tasks::TimeMode::Scaled);
  }
  // The image may have gone during the fade in, and the next line dereferences it.
  if (!_splashRawImage) co_return false;

  _splashRawImage->color = kWhite;
  // Whole milliseconds, rounded down: 1.2345 s becomes 1234 ms.
  const std::chrono::duration<double, std::milli> hold(std::floor(duration * 1000));
  co_await tasks::Delay(hold, tasks::TimeMode::Scaled, destroyToken());
  if (fadeOutDuration > 0) co_await FadeSplash(1, 0, fadeOutDuration, tasks::TimeMode::Scaled);
  co_return true;
}

tasks::Task<> VideoPlayController::DoAllSplash(core::Action<> complete) {
  try {
    // Cleared only by a picture that was really shown. If the first name has no picture, the
    // second one still counts as the first.
    bool first = true;
    // The game may change the list between two pictures.
    const std::vector<std::string> names = splashPics;
    for (const std::string& name : names) {
      const bool isKeySplash = name == CNameChannelSplash || name == CNameHealthyGamingNotice;
      // Zero makes ShowPicture skip the fade and put the picture up at full alpha at once.
      const float fadeIn = first && !isFirstSplashFadeIn ? 0 : eachSplashFadeInDuration;
      // A key picture holds for the longer of the two times: with 2 s for each and a minimum of 3
      // s it stays 3 s, the others 2 s.
      const float hold =
          isKeySplash ? std::max(eachSplashDuration, minDurationKeySplash) : eachSplashDuration;
      // Not every channel has a picture of its own.
      const bool logError = name != CNameChannelSplash;
      const bool shown = co_await DoSplash(name, fadeIn, hold, eachSplashFadeOutDuration, logError);
      if (shown) first = false;
    }
  } catch (const std::exception& error) {
    LogUnlessCancelled(error);
  }
  // Runs after an error or a cancellation too, so the start of the game doesn't hang on a picture,
  // but not once the game is being torn down.
  if (complete && !GameEngine::gameDestroyed() && GameEngine::HasInstance()) complete();
}

tasks::Task<VideoPlayController::Picture> VideoPlayController::LoadTextureInStreamingAssets(
    std::string picPath, core::Action<Picture> callBack, bool logError) {
  const std::string path = engine::Application::info().streamingAssetsPath() / picPath;
  std::string address;
  try {
    address = AddressOf(path);
  } catch (const std::exception& error) {
    if (logError) {
      engine::Console::LogError(
          core::Format("[StreamingAssetsLoader] 构造 Uri 失败: {0},  err = {1}", path, error));
    }
    // Leaves before callBack is reached. A failed download, by contrast, still calls it, with an
    // empty picture.
    co_return nullptr;
  }

  Picture picture;
  try {
    picture = co_await video::Pictures::Download(address);
  } catch (const std::exception& error) {
    if (logError) {
      engine::Console::LogError(core::Format("读取 StreamingAssets {0} 失败 {1}, error = {2}",
                                             picPath, path, error.what()));
    }
  }
  if (callBack) callBack(picture);
  co_return picture;
}
