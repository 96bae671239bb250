#include "bridges/voice/you_me_talk_sdk_manager.h"

#include "bridges/voice/you_me_talk_callback_receiver.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"

namespace YouMeSDK {
namespace {

enum EventCode : int {
  kUnreadable = -1,
  kInitialized = 0,
  kInitializationFailed = 1,
  kJoined = 2,
  kJoinFailed = 3,
  kLeftOne = 4,
  kLeftAll = 5,
};

}  // namespace

YouMeTalkSdkManager& YouMeTalkSdkManager::instance() {
  static auto& _instance = *new YouMeTalkSdkManager;
  return _instance;
}

bool YouMeTalkSdkManager::Prepare() {
  if (_isPrepared) return true;
  _voiceApi = vendor::VoiceEngine::instance;
  if (!_voiceApi) {
    engine::Console::LogError("YouMeTalkSdkManager 获取 YouMeVoiceAPI 实例失败");
    return false;
  }
  _callbackReceiver = YouMeTalkCallbackReceiver::instance();
  if (!_callbackReceiver) {
    engine::Console::LogError("YouMeTalkSdkManager 创建回调接收器失败");
    return false;
  }
  _voiceApi->SetCallbackObject(_callbackReceiver->gameObject()->name);
  _isPrepared = true;
  return true;
}

int YouMeTalkSdkManager::UnInitialize() {
  int result = SUCCESS_CODE;
  if (_isPrepared) {
    if (_isInChannel) LeaveChannelAll();
    result = _voiceApi->UnInit();
  }
  _isInitialized = false;
  ForgetChannel();
  return result;
}

void YouMeTalkSdkManager::Dispose() {
  UnInitialize();
  YouMeTalkCallbackReceiver::Dispose();
  _voiceApi = nullptr;
  _callbackReceiver = nullptr;
  _isPrepared = false;
}

void YouMeTalkSdkManager::HandleEvent(const std::string& rawEvent) {
  if (rawEvent.empty()) return;
  const auto [codeText, afterCode] = core::SplitOnce(rawEvent, ',');
  const auto [errorText, afterError] = core::SplitOnce(afterCode, ',');
  const auto [channelId, param] = core::SplitOnce(afterError, ',');
  const int eventCode = core::ParseInteger<int>(codeText).value_or(kUnreadable);
  const int errorCode = core::ParseInteger<int>(errorText).value_or(0);

  FollowEvent(eventCode, channelId);
  onEvent(eventCode, errorCode, std::string(channelId), std::string(param), rawEvent);
}

void YouMeTalkSdkManager::FollowEvent(int eventCode, std::string_view channelId) {
  switch (eventCode) {
    case kInitialized:
    case kInitializationFailed:
      _isInitialized = eventCode == kInitialized;
      break;
    case kJoined:
      _isInChannel = true;
      _currentChannelId = channelId;
      break;
    case kLeftOne:
      if (channelId == _currentChannelId) ForgetChannel();
      break;
    case kJoinFailed:
    case kLeftAll:
      ForgetChannel();
      break;
    default:
      break;
  }
}

void YouMeTalkSdkManager::ForgetChannel() {
  _isInChannel = false;
  _currentChannelId.clear();
  _currentUserId.clear();
}

}  // namespace YouMeSDK
