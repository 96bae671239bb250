#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/engine/object.h"
#include "platform/vendor/voice_engine.h"

namespace YouMeSDK {

class YouMeTalkCallbackReceiver;

// Voice chat for the game logic: a checked layer over vendor::VoiceEngine. Main thread only.
//
// Every operation prepares on demand and passes the engine's result on. An empty key or id, or a
// missing engine, is logged and gives -1; a query then answers as for a silent chat.
class YouMeTalkSdkManager {
 public:
  // Lives until the process ends.
  static YouMeTalkSdkManager& instance();

  YouMeTalkSdkManager(const YouMeTalkSdkManager&) = delete;
  YouMeTalkSdkManager& operator=(const YouMeTalkSdkManager&) = delete;

  // An event whose code is not a number has the code -1.
  core::Event<int /*eventCode*/, int /*errorCode*/, const std::string& /*channelId*/,
              const std::string& /*param*/, const std::string& /*rawEvent*/>
      onEvent;
  core::Event<const std::string&> onRequestRestApi;
  core::Event<const std::string&> onMemberChange;
  core::Event<const std::string&> onDetectNetworkComplete;

  [[nodiscard]] bool isPrepared() const { return _isPrepared; }
  // These three follow the engine's events, not the results of Initialize and of a join.
  [[nodiscard]] bool isInitialized() const { return _isInitialized; }
  [[nodiscard]] bool isInChannel() const { return _isInChannel; }
  [[nodiscard]] const std::string& currentChannelId() const { return _currentChannelId; }
  [[nodiscard]] const std::string& currentUserId() const { return _currentUserId; }

  // Finds the engine, and tells it where to send its messages.
  bool Prepare();
  int Initialize(const std::string& appKey, const std::string& appSecret, int serverRegionId = 0,
                 const std::string& extServerRegionName = "");
  // Leaves the channel first. The manager stays prepared.
  int UnInitialize();
  // UnInitialize, after which the engine and the receiver are let go.
  void Dispose();

  int JoinChannelSingleMode(const std::string& userId, const std::string& channelId,
                            int userRole = 0, bool checkRoomExist = false);
  bool IsInAnyChannel();
  int LeaveChannelAll();
  int PauseChannel();
  int ResumeChannel();
  int GetChannelUserList(const std::string& channelId, int maxCount, bool notifyMemChange);

  int SetOutputToSpeaker(bool outputToSpeaker);
  void SetSpeakerMute(bool mute);
  bool GetSpeakerMute();
  void SetMicrophoneMute(bool mute);
  bool GetMicrophoneMute();
  int SetReleaseMicWhenMute(bool enabled);
  void SetVolume(std::uint32_t volume);
  int GetVolume();

  int SetListenOtherVoice(const std::string& userId, bool isOn);
  int SetOtherMicMute(const std::string& userId, bool mute);
  int SetOtherSpeakerMute(const std::string& userId, bool mute);

  // A time that is not positive, and an empty language, stand for the defaults.
  int SetReportInfo(int timeSeconds = kReportSeconds, const std::string& language = kLanguage);
  int ReportUserAudio(const std::string& reportUserId, const std::string& roomId,
                      const std::string& customData = "");

  void SetAutoSendStatus(bool autoSend);
  void SetUseMobileNetworkEnabled(bool enabled);
  bool GetUseMobileNetworkEnabled();
  int SetVadCallbackEnabled(bool enabled);
  int SetMicLevelCallback(int maxMicLevel);

 private:
  friend class YouMeTalkCallbackReceiver;

  static constexpr int SUCCESS_CODE = 0;
  static constexpr int ERROR_CODE_SDK_UNAVAILABLE = -1;
  static constexpr int kReportSeconds = 60;
  static constexpr const char* kLanguage = "zh";

  YouMeTalkSdkManager() = default;

  // The engine's result code, if the engine can be reached.
  template <class... Params, class... Args>
  int Forward(int (vendor::VoiceEngine::*operation)(Params...), const Args&... args) {
    return Prepare() ? (*_voiceApi.*operation)(args...) : ERROR_CODE_SDK_UNAVAILABLE;
  }

  // Logs why an operation is not passed on, and gives its result.
  static int Refuse(std::string_view reason);

  void HandleEvent(const std::string& rawEvent);
  void HandleRequestRestApi(const std::string& rawResult) { onRequestRestApi(rawResult); }
  void HandleMemberChange(const std::string& rawResult) { onMemberChange(rawResult); }
  void HandleDetectNetworkComplete(const std::string& rawResult) {
    onDetectNetworkComplete(rawResult);
  }

  void FollowEvent(int eventCode, std::string_view channelId);
  void ForgetChannel();

  std::shared_ptr<vendor::VoiceEngine> _voiceApi;
  engine::Ref<YouMeTalkCallbackReceiver> _callbackReceiver;
  bool _isPrepared = false;
  bool _isInitialized = false;
  bool _isInChannel = false;
  std::string _currentChannelId;
  std::string _currentUserId;
};

}  // namespace YouMeSDK
