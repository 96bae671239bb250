/*
 * Checks the caller's arguments, then passes each request on to the voice engine. Apart from the
 * single-channel join, calls that return a result code go through Forward; the join, the getters
 * and the void setters call Prepare themselves and touch _voiceApi only once it has returned true.
 * An empty required string ends in Refuse before the engine is reached. The join also records the
 * user once the engine has accepted it.
 */
#include "bridges/voice/you_me_talk_sdk_manager.h"
#include "platform/engine/console.h"

namespace YouMeSDK {

using vendor::VoiceEngine;

// The code is the one that JoinChannelSingleMode returns when Prepare fails, so the result alone
// doesn't tell a bad argument from an unavailable engine; the logged reason does.
int YouMeTalkSdkManager::Refuse(std::string_view reason) {
  engine::Console::LogError(reason);
  return ERROR_CODE_SDK_UNAVAILABLE;
}

int YouMeTalkSdkManager::Initialize(const std::string& appKey, const std::string& appSecret,
                                    int serverRegionId, const std::string& extServerRegionName) {
  // Just the two credentials are required; the region and its extension name are forwarded
  // unchecked.
  if (appKey.empty() || appSecret.empty()) {
    return Refuse("YouMeTalkSdkManager 初始化失败，appKey 或 appSecret 为空");
  }
  return Forward(&VoiceEngine::Init, appKey, appSecret, serverRegionId, extServerRegionName,
                 /*requestsPermission=*/true);
}

int YouMeTalkSdkManager::JoinChannelSingleMode(const std::string& userId,
                                               const std::string& channelId, int userRole,
                                               bool checkRoomExist) {
  if (userId.empty() || channelId.empty()) {
    return Refuse("YouMeTalkSdkManager 进房失败，userId 或 channelId 为空");
  }
  // Calls the engine directly instead of through Forward, because the result decides below what
  // the manager remembers. The early returns neither set _currentUserId nor call ForgetChannel.
  if (!Prepare()) return ERROR_CODE_SDK_UNAVAILABLE;
  const int result = _voiceApi->JoinChannel(userId, channelId, userRole,
                                            /*isSingleChannelMode=*/true, checkRoomExist);
  // The user is recorded only after the engine has accepted the join, so a failed one doesn't
  // leave the new userId behind.
  if (result == SUCCESS_CODE) {
    _currentUserId = userId;
  } else {
    ForgetChannel();
  }
  return result;
}

bool YouMeTalkSdkManager::IsInAnyChannel() { return Prepare() && _voiceApi->IsInAnyChannel(); }

int YouMeTalkSdkManager::LeaveChannelAll() { return Forward(&VoiceEngine::LeaveChannelAll); }

int YouMeTalkSdkManager::PauseChannel() { return Forward(&VoiceEngine::PauseChannel); }

int YouMeTalkSdkManager::ResumeChannel() { return Forward(&VoiceEngine::ResumeChannel); }

int YouMeTalkSdkManager::GetChannelUserList(const std::string& channelId, int maxCount,
                                            bool notifyMemChange) {
  if (channelId.empty()) {
    return Refuse("YouMeTalkSdkManager GetChannelUserList 失败，channelId 为空");
  }
  return Forward(&VoiceEngine::GetChannelUserList, channelId, maxCount, notifyMemChange);
}

int YouMeTalkSdkManager::SetOutputToSpeaker(bool outputToSpeaker) {
  return Forward(&VoiceEngine::SetOutputToSpeaker, outputToSpeaker);
}

// A setting made while Prepare fails is dropped, and with no return value the caller isn't told.
// The other void setters act alike.
void YouMeTalkSdkManager::SetSpeakerMute(bool mute) {
  if (Prepare()) _voiceApi->SetSpeakerMute(mute);
}

bool YouMeTalkSdkManager::GetSpeakerMute() { return Prepare() && _voiceApi->GetSpeakerMute(); }

void YouMeTalkSdkManager::SetMicrophoneMute(bool mute) {
  if (Prepare()) _voiceApi->SetMicrophoneMute(mute);
}

bool YouMeTalkSdkManager::GetMicrophoneMute() {
  // Without a ready engine the microphone counts as muted, whereas GetSpeakerMute answers false in
  // that case. The short circuit keeps _voiceApi from being used when Prepare fails.
  return !Prepare() || _voiceApi->GetMicrophoneMute();
}

int YouMeTalkSdkManager::SetReleaseMicWhenMute(bool enabled) {
  return Forward(&VoiceEngine::SetReleaseMicWhenMute, enabled);
}

void YouMeTalkSdkManager::SetVolume(std::uint32_t volume) {
  if (Prepare()) _voiceApi->SetVolume(volume);
}

// 0 also stands for an engine that isn't ready, so it doesn't prove that the volume was turned
// down.
int YouMeTalkSdkManager::GetVolume() { return Prepare() ? _voiceApi->GetVolume() : 0; }

int YouMeTalkSdkManager::SetListenOtherVoice(const std::string& userId, bool isOn) {
  if (userId.empty()) return Refuse("YouMeTalkSdkManager SetListenOtherVoice 失败，userId 为空");
  return Forward(&VoiceEngine::SetListenOtherVoice, userId, isOn);
}

int YouMeTalkSdkManager::SetOtherMicMute(const std::string& userId, bool mute) {
  if (userId.empty()) return Refuse("YouMeTalkSdkManager SetOtherMicMute 失败，userId 为空");
  return Forward(&VoiceEngine::SetOtherMicMute, userId, mute);
}

int YouMeTalkSdkManager::SetOtherSpeakerMute(const std::string& userId, bool mute) {
  if (userId.empty()) return Refuse("YouMeTalkSdkManager SetOtherSpeakerMute 失败，userId 为空");
  return Forward(&VoiceEngine::SetOtherSpeakerMute, userId, mute);
}

int YouMeTalkSdkManager::SetReportInfo(int timeSeconds, const std::string& language) {
  // A time of zero or less and an empty language select the defaults: 0 with "" forwards
  // kReportSeconds and kLanguage, while 30 with "" forwards 30 and kLanguage.
  return Forward(&VoiceEngine::SetReportInfo, timeSeconds > 0 ? timeSeconds : kReportSeconds,
                 language.empty() ? kLanguage : language);
}

int YouMeTalkSdkManager::ReportUserAudio(const std::string& reportUserId, const std::string& roomId,
                                         const std::string& customData) {
  // roomId and customData may be empty and are forwarded as they are.
  if (reportUserId.empty()) {
    return Refuse("YouMeTalkSdkManager ReportUserAudio 失败，reportUserId 为空");
  }
  return Forward(&VoiceEngine::ReportUserAudio, reportUserId, roomId, customData);
}

void YouMeTalkSdkManager::SetAutoSendStatus(bool autoSend) {
  if (Prepare()) _voiceApi->SetAutoSendStatus(autoSend);
}

void YouMeTalkSdkManager::SetUseMobileNetworkEnabled(bool enabled) {
  if (Prepare()) _voiceApi->SetUseMobileNetworkEnabled(enabled);
}

bool YouMeTalkSdkManager::GetUseMobileNetworkEnabled() {
  return Prepare() && _voiceApi->GetUseMobileNetworkEnabled();
}

int YouMeTalkSdkManager::SetVadCallbackEnabled(bool enabled) {
  return Forward(&VoiceEngine::SetVadCallbackEnabled, enabled);
}

int YouMeTalkSdkManager::SetMicLevelCallback(int maxMicLevel) {
  return Forward(&VoiceEngine::SetMicLevelCallback, maxMicLevel);
}

}  // namespace YouMeSDK
