#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vendor {

// Where an application plugs its voice-chat service in. Called on the main thread.
//
// A result of 0 is success; the other codes, the regions and the roles are the service's own. It
// reports back with engine::PostMessage, to these methods of the callback object: "OnEvent" with
// "code,error,channel,parameter", "OnRequestRestApi", "OnMemberChange", "onDetectNetWorkComplete".
class VoiceEngine {
 public:
  // Null when the application has no voice chat.
  static inline std::shared_ptr<VoiceEngine> instance;

  virtual ~VoiceEngine() = default;

  virtual void SetCallbackObject(const std::string& objectName) = 0;

  virtual int Init(const std::string& appKey, const std::string& appSecret, int serverRegionId,
                   const std::string& extServerRegionName, bool requestsPermission) = 0;
  virtual int UnInit() = 0;

  virtual int JoinChannel(const std::string& userId, const std::string& channelId, int userRole,
                          bool isSingleChannelMode, bool checkRoomExist) = 0;
  virtual bool IsInAnyChannel() = 0;
  virtual int LeaveChannelAll() = 0;
  virtual int PauseChannel() = 0;
  virtual int ResumeChannel() = 0;
  virtual int GetChannelUserList(const std::string& channelId, int maxCount,
                                 bool notifyMemChange) = 0;

  virtual int SetOutputToSpeaker(bool outputToSpeaker) = 0;
  virtual void SetSpeakerMute(bool mute) = 0;
  virtual bool GetSpeakerMute() = 0;
  virtual void SetMicrophoneMute(bool mute) = 0;
  virtual bool GetMicrophoneMute() = 0;
  virtual int SetReleaseMicWhenMute(bool enabled) = 0;
  virtual void SetVolume(std::uint32_t volume) = 0;
  virtual int GetVolume() = 0;

  virtual int SetListenOtherVoice(const std::string& userId, bool isOn) = 0;
  virtual int SetOtherMicMute(const std::string& userId, bool mute) = 0;
  virtual int SetOtherSpeakerMute(const std::string& userId, bool mute) = 0;

  virtual int SetReportInfo(int timeSeconds, const std::string& language) = 0;
  virtual int ReportUserAudio(const std::string& reportUserId, const std::string& roomId,
                              const std::string& customData) = 0;

  virtual void SetAutoSendStatus(bool autoSend) = 0;
  virtual void SetUseMobileNetworkEnabled(bool enabled) = 0;
  virtual bool GetUseMobileNetworkEnabled() = 0;
  virtual int SetVadCallbackEnabled(bool enabled) = 0;
  virtual int SetMicLevelCallback(int maxMicLevel) = 0;
};

}  // namespace vendor
