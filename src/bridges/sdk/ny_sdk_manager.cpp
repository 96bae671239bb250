/*
 * Connects the game with the Android SDK in both directions. Requests go out as Java calls, on the
 * SDK's own object or on an activity; answers come back as text to OnCallback, which finds the
 * handler by name and gives it the parsed payload. Initialize has to run first, since it finds the
 * activity and fills the handler table. A share message that comes before its handler waits here
 * until EnterGame replays it.
 */
#include "bridges/sdk/ny_sdk_manager.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/java/vm.h"

namespace SDK {

using engine::Console;

NySdkManager& NySdkManager::instance() {
  // Never destroyed: its activity handle may outlive the Java side.
  static auto& _instance = *new NySdkManager;
  return _instance;
}

void NySdkManager::Initialize() {
  ResetLoginInfo();
  _mainActivity = java::CurrentActivity();
  if (!_mainActivity) Console::LogError("没有取到MainActivity");
  InitSDK();

  using Handler = void (NySdkManager::*)(const core::Json&);
  // The names are the part of a message before its first comma, so they must match what the Java
  // side sends, letter for letter.
  constexpr std::pair<const char*, Handler> kHandlers[] = {
      {"OnNyLoginSuccess", &NySdkManager::OnLoginSuccessEvent},
      {"OnNyLogout", &NySdkManager::OnLogoutEvent},
      {"OnNyExitGameSuccess", &NySdkManager::OnExitGameSuccessEvent},
      {"OnNyExitGameCancel", &NySdkManager::OnExitGameCancelEvent},
      {"OnNyUserAuth", &NySdkManager::OnUserAuthEvent},
      {"OnNyPaySuccess", &NySdkManager::OnNyPaySuccessEvent},
      {"OnNyPayFail", &NySdkManager::OnNyPayFailEvent},
      {"OnNyPayCancel", &NySdkManager::OnNyPayCancel},
      {"OnNyExchangeGamePropSuccess", &NySdkManager::OnNyExchangeGamePropSuccess},
  };
  // Registration is keyed by name, so a second Initialize replaces these handlers and does not
  // double them.
  for (const auto& [name, handler] : kHandlers) RegisterEventCallback(name, {this, handler});

  // Set before the event is raised, so an action that a listener registers meanwhile already
  // counts the manager as initialised and can run at once.
  _isInitMgr = true;
  onMgrInit();
}

void NySdkManager::InitSDK() {
  if (_mainActivity) _mainActivity.Call("InitSDK");
}

bool NySdkManager::IsSdkInitialized() const {
  return !_mainActivity || _mainActivity.Call<bool>("IsSdkInitialized");
}

void NySdkManager::RegisterToOnMgrInit(const core::Action<>& act, bool triggerIfAlreadyInit) {
  // Taking the action out first keeps it in the list once. The immediate call below is separate:
  // registering the same action again after initialisation runs it again.
  onMgrInit -= act;
  onMgrInit += act;
  if (act && _isInitMgr && triggerIfAlreadyInit) act();
}

void NySdkManager::UnRegisterToOnMgrInit(const core::Action<>& act) { onMgrInit -= act; }

void NySdkManager::RegisterEventCallback(const std::string& name, EventCallback callback) {
  _callbacks[name] = std::move(callback);
}

void NySdkManager::UnRegisterEventCallback(const std::string& name) { _callbacks.erase(name); }

void NySdkManager::OnCallback(std::string_view param) {
  // The comma is needed even without a payload: "OnNyLogout," reaches its handler with null, while
  // "OnNyLogout" is dropped here.
  if (param.find(',') == std::string_view::npos) {
    Console::LogError("NySdkManager OnCallback param:" + _secrets.Apply(param) + " 格式错误");
    return;
  }
  // Only the first comma separates, as JSON has commas of its own:
  // "OnNyPayCancel,{"cpOrderId":"7"}" gives the name OnNyPayCancel and the payload
  // {"cpOrderId":"7"}.
  const auto [name, payloadText] = core::SplitOnce(param, ',');

  const auto found = _callbacks.find(name);
  if (found == _callbacks.end()) {
    // When the first comma is missing, the name holds a piece of the payload.
    const std::string message = _secrets.Apply(name) + " param:" + _secrets.Apply(param);
    if (name == CSchemeJumpCallback) {
      // Kept whole, name included, so that EnterGame can pass it to OnCallback unchanged. A later
      // share message overwrites an earlier one.
      _strInitSchemeJumpCallBack = param;
      Console::Log("NySdkManager OnCallback 缓存处理 eventName:" + message);
    } else {
      Console::Log("NySdkManager OnCallback 未注册处理 eventName:" + message);
    }
    return;
  }

  // A copy, because the handler may replace or remove its own entry, which would destroy the
  // function while it runs.
  const EventCallback handler = found->second;
  core::Json payload;
  try {
    if (!payloadText.empty()) payload = core::ParseJson(payloadText);
  } catch (const core::JsonError& error) {
    Console::LogError(
        core::Format("NySdkManager OnCallback parse json faild! Exception:{0} param:{1}", error,
                     _secrets.Apply(param)));
    return;
  }
  // Called outside the try block, so a JsonError thrown by the handler is not logged as a
  // malformed payload.
  handler(payload);
}

// True means logged in, not that a message was replayed. A message whose handler throws is gone,
// since it was taken out beforehand.
bool NySdkManager::EnterGame() {
  if (!IsLogged()) return false;
  // Taken out before the replay, whose handler may well enter the game again.
  const std::string message = std::exchange(_strInitSchemeJumpCallBack, {});
  if (message.empty()) return true;
  // Asked before the replay, because the handler may remove itself while it runs.
  const bool isHandled = _callbacks.contains(CSchemeJumpCallback);
  OnCallback(message);
  // Without a handler the replay has kept the message once more; it goes all the same.
  if (!isHandled) _strInitSchemeJumpCallBack.clear();
  return true;
}

java::Object NySdkManager::SdkObject() {
  return java::FindClass("com.vexelsdk.external.VexelSDK").Call<java::Object>("getInstance");
}

// An exception's text may quote the arguments of the call.
void NySdkManager::LogJavaFailure(const java::JavaError& error) const {
  Console::LogError(_secrets.Apply(core::ErrorReport::Of(error).ToString()));
}

void NySdkManager::ShowPrivacyAgreement() { SdkObject().Call("showAgreementDialog", "PRIVACY"); }

void NySdkManager::ShowUserAgreement() { SdkObject().Call("showAgreementDialog", "AGREEMENT"); }

java::String NySdkManager::GetChannelId() const {
  return SdkObject().Call<java::String>("getChannelType");
}

java::String NySdkManager::GetRealChannelId() const {
  return SdkObject().Call<java::String>("getRealChannelId");
}

bool NySdkManager::IsEmulator() const {
  return SdkObject().Call<bool>("isEmulator", java::CurrentActivity());
}

java::String NySdkManager::GetDeviceId() const {
  // Like the other device queries, this asks the activity that is current now, not the one that
  // Initialize stored.
  return java::CurrentActivity().Call<java::String>("getOAID");
}

java::String NySdkManager::GetNetworkType() const {
  return java::CurrentActivity().Call<java::String>("GetNetworkType");
}

java::String NySdkManager::GetCarrier() const {
  return java::CurrentActivity().Call<java::String>("getProvidersName");
}

std::string NySdkManager::GetSDKAppId() const {
  try {
    // A null from Java becomes the empty text too, so callers cannot tell it from a failure.
    return java::CurrentActivity().Call<java::String>("GetSDKAppId").value_or("");
  } catch (const java::JavaError& error) {
    Console::LogError(core::Format("GetSDKAppId error: {0}", error));
    return "";
  }
}

}  // namespace SDK
