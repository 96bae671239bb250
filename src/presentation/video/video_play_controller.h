#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subscription.h"
#include "platform/engine/game_object.h"
#include "platform/tasks/task.h"
#include "platform/tasks/waits.h"
#include "platform/ui/raw_image.h"
#include "platform/video/video_player.h"

// Shows the splash picture and then the opening video, beside the launch, which never waits for
// it. It keeps a downloaded copy of the video up to date, and prefers that to the packaged one.
// Main thread only.
//
// It sits on "UIRoot/UIVideo", which has a video player on or below it and three children:
// "SplashBg", a raw image with the splash picture; "bgBlack" behind that; and "MaskBg", which
// covers the screen while a video is awaited without a splash.
//
// The first failure of the video, or a missing video player, is final for this run: the object is
// deactivated for good, and the named event "VideoPlayError" is broadcast.
class VideoPlayController : public engine::Component {
 public:
  static constexpr std::string_view CNameChannelSplash = "Splash_Channel.png";
  static constexpr std::string_view CNameHealthyGamingNotice = "HealthyGamingNotice.png";

  // Shows or hides "UIRoot/UIVideo". Showing it again plays the video from its start.
  static void Show(bool isShow);

  // Traces the splash and the video on the console, in an editor.
  bool isDebugMode = false;
  bool showSplashScreen = true;
  // Seconds: the start-up splash with its fades, and the least that DoAllSplash holds the channel
  // picture and the health notice.
  float minDurationKeySplash = 2;
  float eachSplashFadeInDuration = 0.1f;
  float eachSplashFadeOutDuration = 0.4f;

  // For DoAllSplash alone. The pictures are files of the streaming assets.
  bool isFirstSplashFadeIn = true;
  float eachSplashDuration = 1.5f;
  std::vector<std::string> splashPics = {std::string(CNameChannelSplash), "Splash_Logo.png",
                                         std::string(CNameHealthyGamingNotice)};

  // Tells the game logic that the video has failed.
  bool playFail = false;

  // Whether an editor plays the packaged video even when there is a downloaded one.
  void setPlayLocalVideo(bool playLocal) { _playLocalVideo = playLocal; }

  // Fades a picture of the streaming assets in, holds it and fades it out, in scaled seconds. True
  // when it was shown to the end; "SplashBg" and "bgBlack" are then left for the caller to hide.
  tasks::Task<bool> DoSplash(std::string asstName, float fadeInDuration, float duration,
                             float fadeOutDuration, bool logError);

  // Shows each of `splashPics` that exists, then calls `complete` if the engine is still there.
  tasks::Task<> DoAllSplash(core::Action<> complete);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Repeats the download check every `_waitTime` seconds while the engine and this are enabled.
  bool _autoCheck = false;

 private:
  using Picture = std::shared_ptr<ui::Texture>;

  static constexpr std::string_view kPlayPersistentFirstKey = "PlayPersistentFirst";

  // Null objects are left alone.
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
  void DebugLog(std::string_view str) const;

  // video_play_controller_playback.cpp
  tasks::Task<> CheckAndPrepareVideo();
  std::string GetVideoURL();
  void PrepareVideo();
  tasks::Task<> WatchVideoPrepareTimeout(int requestVersion);
  void OnVideoPrepared(const engine::Ref<video::VideoPlayer>& source);
  void OnVideoStarted(const engine::Ref<video::VideoPlayer>& /*source*/) {}
  void VideoReceived(const engine::Ref<video::VideoPlayer>& source, std::string_view message);
  void StartPlayVideo();
  void StopVideo();
  void HandleVideoPlaybackFailure(std::string_view message);
  [[nodiscard]] bool EnterVideoFallbackMode();
  static void QueryAndroidStoragePermissions();

  // video_play_controller_splash.cpp
  tasks::Task<> PlayStartupSplashAsync();
  void FinishStartupSplash();
  void ResetSplash();
  void SetSplashAlpha(float alpha);
  tasks::Task<> FadeSplash(float from, float to, float seconds, tasks::TimeMode mode);
  tasks::Task<bool> ShowPicture(Picture picture, float fadeInDuration, float duration,
                                float fadeOutDuration);
  static tasks::Task<Picture> LoadTextureInStreamingAssets(std::string picPath,
                                                           core::Action<Picture> callBack,
                                                           bool logError);

  // video_play_controller_refresh.cpp
  tasks::Task<> CheckDownload();
  tasks::Task<bool> IsNeedDownload();
  tasks::Task<> StartDownloadVideo();
  void OnDownloadSuccess();
  tasks::Task<> HookRecheck();
  void UpdateTime();

  bool _playLocalVideo = true;
  float _waitTime = 10;

  engine::Ref<video::VideoPlayer> _player;
  engine::Ref<engine::GameObject> _splash;
  engine::Ref<ui::RawImage> _splashRawImage;
  engine::Ref<engine::GameObject> _mask;
  engine::Ref<engine::GameObject> _bgBlack;
  std::vector<core::Subscription> _playerEvents;

  bool _isShowingSplash = false;
  // The wake has begun to prepare the video, so the enable that follows it must not begin again.
  bool _isPreparedByWake = false;
  // From here on a video that becomes ready ends the splash at once.
  bool _playRequestedAfterSplash = false;
  bool _videoPrepared = false;
  bool _videoPlayStarted = false;
  bool _videoFallbackActive = false;
  // Raised by whatever makes a running time-out watch stale.
  int _prepareRequestVersion = 0;
  // Whether the chosen source is the packaged video.
  bool _playingSteaming = true;

  // Whether the packaged video has failed in an earlier run.
  bool _playPersistentFirst = false;
  std::filesystem::path _targetUrl;
  std::string _originUrl;
  std::string _originMd5Url;
  bool _isDownloading = false;
  float _checkTimer = 0;
  core::Subscription _recheckHook;
};
