#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "bridges/sdk/secret_mask.h"
#include "platform/core/event.h"
#include "platform/core/json.h"
#include "platform/java/object.h"
#include "platform/tasks/task.h"

namespace SDK {

// The bridge to the publisher's Android SDK: account, payment, redemption codes and data reports.
// Main thread only.
//
// Requests are Java calls, which throw java::JavaError unless their comment says otherwise.
// Answers arrive later, as messages to OnCallback. No line that the manager logs holds the login
// token or a redemption code, except a code of fewer than six characters that is part of a longer
// text.
class NySdkManager {
 public:
  // `param` is JSON's null when the message has no payload.
  using EventCallback = core::Action<const core::Json& /*param*/>;

  // The share message, which is kept for EnterGame while it has no handler.
  static constexpr std::string_view CSchemeJumpCallback = "OnShareExtraInfoCallBack";

  // Lives until the process ends.
  static NySdkManager& instance();

  NySdkManager() = default;
  NySdkManager(const NySdkManager&) = delete;
  NySdkManager& operator=(const NySdkManager&) = delete;

  // Resets the login state, starts the SDK and registers the handlers of its answers. It works
  // without a current activity, with an error on the console.
  void Initialize();
  void InitSDK();
  // True without an activity: there is nothing to wait for.
  [[nodiscard]] bool IsSdkInitialized() const;
  void CompleteManagedInitialization(bool /*initialized*/) {}

  // The activity that Initialize found, or null.
  [[nodiscard]] const java::Object& main() const { return _mainActivity; }

  [[nodiscard]] static bool isInitMgr() { return _isInitMgr; }
  // `act` is called at the end of every Initialize, once however often it is registered.
  static void RegisterToOnMgrInit(const core::Action<>& act, bool triggerIfAlreadyInit = true);
  static void UnRegisterToOnMgrInit(const core::Action<>& act);

  // An event has one handler, which may replace or remove itself while it runs.
  void RegisterEventCallback(const std::string& name, EventCallback callback);
  void UnRegisterEventCallback(const std::string& name);

  // Takes "name,payload". A malformed message is logged and dropped; what a handler throws is
  // passed on.
  void OnCallback(std::string_view param);

  // Replays the share message that was kept. False while logged out.
  bool EnterGame();
  bool EnterGame(std::string_view /*serverId*/, std::string_view /*roleId*/) { return EnterGame(); }

  void ShowPrivacyAgreement();
  void ShowUserAgreement();

  [[nodiscard]] java::String GetChannelId() const;
  [[nodiscard]] java::String GetRealChannelId() const;
  [[nodiscard]] bool IsEmulator() const;
  [[nodiscard]] java::String GetDeviceId() const;
  [[nodiscard]] java::String GetNetworkType() const;
  [[nodiscard]] java::String GetCarrier() const;
  // A Java failure is logged, and gives the empty text.
  [[nodiscard]] std::string GetSDKAppId() const;
  void SetPcChannelId(std::string channelId) { _pcChannelId = std::move(channelId); }

  // The account.

  // Holds whatever number the SDK sent.
  enum class CertSex : std::int32_t { Female = 0, Male = 1 };

  struct CertBirthDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;

    // Reads "yyyyMMdd"; every month has 31 days. Throws FormatError when one of the three pieces
    // of an eight-character text is not a number.
    [[nodiscard]] static bool TryParse(std::string_view str, CertBirthDate& date);

    bool operator==(const CertBirthDate&) const = default;
  };

  struct CertInfo {
    CertBirthDate birthDate;
    CertSex sex = CertSex::Female;

    bool operator==(const CertInfo&) const = default;
  };

  using OnLoginResult = core::Action<bool /*successed*/>;
  using OnUserAuth = core::Action<>;
  using OnLogout = core::Action<>;
  using OnExitGameSuccessed = core::Action<>;
  using OnExitGameCancel = core::Action<>;

  // False while logged in. A reply that cannot be read changes nothing, and `callback` gets false.
  bool StartLogin(OnLoginResult callback, OnUserAuth onUserAuth);
  // These three are false while logged out.
  bool Logout();
  bool DeleteAccount();
  bool ExitGame(OnExitGameSuccessed onSuccessed, OnExitGameCancel onCancel);

  void SetLoginResultCallback(OnLoginResult callback) { _onLoginResult = std::move(callback); }
  void SetUserAuthCallback(OnUserAuth callback) { _onUserAuth = std::move(callback); }
  void SetLogoutCallback(OnLogout callback) { _onLogout = std::move(callback); }
  void SetToken(std::string token);
  void SetSertInfo(const CertInfo& certInfo) { _certInfo = certInfo; }

  [[nodiscard]] bool IsLogged() const { return _loginResult != nullptr; }
  [[nodiscard]] bool IsSdkLogged() const { return _isSdkLogged; }
  // The last login reply and the last certification reply, or null.
  [[nodiscard]] std::shared_ptr<const core::Json> LoginResult() const { return _loginResult; }
  [[nodiscard]] std::shared_ptr<const core::Json> UserAuthInfo() const { return _userAuthInfo; }
  [[nodiscard]] const std::string& Account() const { return _account; }
  [[nodiscard]] const std::string& Token() const { return _token; }
  [[nodiscard]] bool IsCert() const { return _isCert; }
  [[nodiscard]] CertInfo certInfo() const { return _certInfo; }

  // Payment.

  struct PayParam {
    java::String amount;
    java::String goodsName;
    java::String goodsId;
    java::String amountUnit;
    java::String notifyUrl;
    java::String orderId;
    java::String serverId;
    java::String roleId;
    java::String productId;  // not sent
    java::String extrasParams;
  };

  using OnPaySuccessEvent =
      core::Action<const std::string& /*orderId*/, const std::string& /*sdkOrderId*/,
                   const std::string& /*payType*/>;
  using OnPayFailEvent =
      core::Action<const std::string& /*orderId*/, const std::string& /*sdkOrderId*/,
                   const std::string& /*payType*/, const std::string& /*errMsg*/>;
  using OnPayCancelEvent = core::Action<const std::string& /*orderId*/>;

  // The activity's immediate answer; false while logged out.
  bool Pay(PayParam param);
  // The callbacks serve every later payment.
  void SetPayCallback(OnPaySuccessEvent onPaySuccess, OnPayFailEvent onPayFail,
                      OnPayCancelEvent onPayCancel);

  // Redemption codes.

  // Holds whatever number the answer carried.
  enum class ExRedeemStatus : std::int32_t {
    Success = 0,
    Used = 1,
    NotThisGame = 2,
    Expired = 3,
    NotInTime = 4,
    OnlyOnce = 5,
    ChannelNotSupport = 6,
    Failed = 7,
  };

  struct ExtUploadData {
    java::String player_id;
    java::String key_code;
    java::String redeem_url;
  };

  using RedeemEvent = core::Event<ExRedeemStatus, const std::string& /*message*/>;
  using RedeemCallback = RedeemEvent::Listener;

  // When a listener throws, all of them hear the answer once more, as a failed one.
  RedeemEvent onRedeemResult;

  [[nodiscard]] bool isRedeeming() const { return _isRedeeming; }

  // False while another request is in flight, and after a Java failure, which is logged.
  // `callback` hears every answer from now until the next request.
  bool RedeemRedemptionCode(const java::String& code, const java::String& redeemUrl,
                            const java::String& ext, RedeemCallback callback);
  bool RedeemRedemptionCode(const ExtUploadData& uploadData, RedeemCallback callback);
  // `ext` is an ExtUploadData as JSON. Any other text is sent as it is, without an address.
  bool RedeemRedemptionCode(const java::String& code, const java::String& ext,
                            RedeemCallback callback);

  // Gives up the request in flight, and drops every listener of `onRedeemResult`.
  void ResetExchangeGameProp();

  // Asks the redemption service at `domain` without the SDK. Whatever goes wrong, an answer comes.
  tasks::Task<> HttpPostRedeemSync(std::string domain, java::String redeemCode,
                                   java::String redeemUrl, java::String ext);

  // Answers with `DebugRedeemStatus` after `DebugRedeemRelay` seconds of game time.
  tasks::Task<> AsyncEditorDebug(java::String code, java::String ext);
  static inline ExRedeemStatus DebugRedeemStatus = ExRedeemStatus::Success;
  static inline std::int32_t DebugRedeemRelay = 1;

  // Data reports. The three classes are in upload_data.h.

  class UpLoadDataCustom;
  class UpLoadDataFull;
  class UploadDataSerializer;

  // Traces every report on the console.
  static inline bool isLog = false;

  // Both log a Java failure. The first also writes the two ids into `customData`.
  void ReportData(const java::String& roleId, const java::String& playerUid,
                  const java::String& eventName, UpLoadDataCustom& customData);
  void ReportData(const java::String& roleId, const std::string& jsonData);

 private:
  [[nodiscard]] static java::Object SdkObject();
  void LogJavaFailure(const java::JavaError& error) const;

  void ResetLoginInfo();
  void StoreLogin(const core::Json& reply);
  void OnLoginSuccessEvent(const core::Json& param);
  void OnLogoutEvent(const core::Json& param);
  void OnExitGameSuccessEvent(const core::Json& param);
  void OnExitGameCancelEvent(const core::Json& param);
  void AnswerExit(core::Action<> callback);
  void OnUserAuthEvent(const core::Json& param);

  void OnNyPaySuccessEvent(const core::Json& param);
  void OnNyPayFailEvent(const core::Json& param);
  void OnNyPayCancel(const core::Json& param);

  [[nodiscard]] bool SDKExchangeGameProp(const java::String& code, const java::String& redeemUrl,
                                         const java::String& ext);
  void OnNyExchangeGamePropSuccess(const core::Json& param);
  void ForceResetRedeemState();
  void RemoveCallBack(const RedeemCallback& callback) { onRedeemResult -= callback; }

  void SDKDataReport(const java::String& roleId, const std::string& reportType,
                     std::int64_t reportTime, const std::string& jsonData);

  static inline bool _isInitMgr = false;
  static inline core::Event<> onMgrInit;

  bool _isRedeeming = false;
  RedeemCallback _curCallBack;

  OnLoginResult _onLoginResult;
  OnLogout _onLogout;
  OnExitGameSuccessed _onExitGameSuccessed;
  OnExitGameCancel _onExitGameCancel;
  OnUserAuth _onUserAuth;
  std::shared_ptr<const core::Json> _loginResult;
  std::shared_ptr<const core::Json> _userAuthInfo;
  std::string _pcChannelId;
  bool _isSdkLogged = false;
  std::string _account;
  std::string _token;
  bool _isCert = false;
  CertInfo _certInfo;

  OnPaySuccessEvent _onPaySuccessEvent;
  OnPayFailEvent _onPayFailEvent;
  OnPayCancelEvent _onPayCancelEvent;

  std::string _strInitSchemeJumpCallBack;
  std::map<std::string, EventCallback, std::less<>> _callbacks;
  java::Object _mainActivity;
  SecretMask _secrets;
};

}  // namespace SDK
