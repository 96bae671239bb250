/*
 * Keeps the login state and moves it between logged out and logged in. StartLogin only stores the
 * callbacks and asks the SDK; the state changes when the reply reaches OnLoginSuccessEvent, which
 * stores it through StoreLogin. Being logged in means that _loginResult is set, and the requests
 * here test that first. ResetLoginInfo is the one way back, shared by Initialize, Logout and the
 * SDK's own logout message.
 */
#include <nlohmann/json.hpp>

#include "bridges/sdk/ny_sdk_manager.h"
#include "bridges/sdk/reply_members.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/java/vm.h"

namespace SDK {
namespace {

constexpr NySdkManager::CertBirthDate kUnknownBirthDate = {.year = 1900, .month = 1, .day = 1};

// The SDK sends a number or a text.
NySdkManager::CertSex ReadSex(const core::Json& reply) {
  const core::Json& sex = ReadMember(reply, "sex");
  // The number 1 is written out as "1", so both forms take the same path to Male. A text that is
  // not a number gives 0, which is Female.
  const std::string text = sex.is_string() ? sex.get<std::string>() : core::WriteJson(sex);
  return static_cast<NySdkManager::CertSex>(core::ParseInteger<std::int32_t>(text).value_or(0));
}

std::string ReadBirthText(const core::Json& reply) {
  for (const char* name : {"birth_date", "birthDate"}) {
    if (reply.contains(name)) return ReadText(reply, name);
  }
  // Twelve characters long, so TryParse refuses it by its length and does not throw; the unknown
  // date is then used.
  return "invalid data";
}

NySdkManager::CertInfo ReadCertification(const core::Json& reply) {
  NySdkManager::CertInfo info = {.sex = ReadSex(reply)};
  if (!NySdkManager::CertBirthDate::TryParse(ReadBirthText(reply), info.birthDate)) {
    // TryParse may have filled in a part before it failed: "19901301" leaves the year 1990 and the
    // month 13.
    info.birthDate = kUnknownBirthDate;
  }
  return info;
}

}  // namespace

bool NySdkManager::CertBirthDate::TryParse(std::string_view str, CertBirthDate& date) {
  date = {};
  const std::u16string units = core::ToUtf16(str);
  if (units.size() != 8) return false;

  const auto piece = [&](std::size_t start, std::size_t length) {
    const auto number = core::ParseInteger<std::int32_t>(core::ToUtf8(units.substr(start, length)));
    if (!number) throw core::FormatError("A piece of the birth date is not a number");
    return *number;
  };
  date.year = piece(0, 4);
  date.month = piece(4, 2);
  // Returns before the day is read, so "199013xx" gives false and no exception. "19900231" passes,
  // as the day is not checked against the month.
  if (date.month < 1 || date.month > 12) return false;
  date.day = piece(6, 2);
  return date.day >= 1 && date.day <= 31;
}

bool NySdkManager::StartLogin(OnLoginResult callback, OnUserAuth onUserAuth) {
  if (IsLogged()) return false;
  _onLoginResult = std::move(callback);
  _onUserAuth = std::move(onUserAuth);
  SdkObject().Call("startLogin");
  return true;
}

bool NySdkManager::Logout() {
  if (!IsLogged()) return false;
  // Cleared before the Java call, so the client is logged out even when that call throws.
  ResetLoginInfo();
  SdkObject().Call("logout");
  return true;
}

bool NySdkManager::DeleteAccount() {
  if (!IsLogged()) return false;
  // Only sends the request; the login state stays as it is here.
  SdkObject().Call("accountDelete");
  return true;
}

bool NySdkManager::ExitGame(OnExitGameSuccessed onSuccessed, OnExitGameCancel onCancel) {
  if (!IsLogged()) return false;
  _onExitGameSuccessed = std::move(onSuccessed);
  _onExitGameCancel = std::move(onCancel);
  java::CurrentActivity().Call("exitGame");
  return true;
}

void NySdkManager::SetToken(std::string token) {
  // Must come before the move below, which takes the text away. From then on the log lines that
  // pass through _secrets can mask this token.
  _secrets.Remember(token);
  _token = std::move(token);
}

void NySdkManager::ResetLoginInfo() {
  _isSdkLogged = false;
  _isCert = false;
  _loginResult = nullptr;
  _userAuthInfo = nullptr;
  _account.clear();
  _token.clear();
  _certInfo = {.birthDate = kUnknownBirthDate, .sex = CertSex::Male};
}

// Reads all of the reply before it stores any: half a login could pay, and could not be retried.
void NySdkManager::StoreLogin(const core::Json& reply) {
  std::string account = ReadText(reply, "account");
  std::string token = ReadText(reply, "token");
  const bool isCert = ReadText(reply, "is_cert") == "1";
  // The certification is read only when it is claimed, so a bad birth date cannot fail an
  // uncertified login. Without one, the present _certInfo stays.
  const CertInfo certInfo = isCert ? ReadCertification(reply) : _certInfo;

  _loginResult = std::make_shared<const core::Json>(reply);
  _account = std::move(account);
  SetToken(std::move(token));
  _isCert = isCert;
  _certInfo = certInfo;
  _isSdkLogged = true;
}

void NySdkManager::OnLoginSuccessEvent(const core::Json& param) {
  bool successed = false;
  if (param.is_object() || param.is_null()) {
    engine::Guarded([&] {
      StoreLogin(param);
      // Reached only when StoreLogin did not throw, so a failed reply leaves false for the
      // callback.
      successed = true;
    });
  } else {
    engine::Console::LogError(
        "OnLoginSuccessEvent param:" + _secrets.Apply(core::WriteJson(param)) + " is not object");
  }
  if (const OnLoginResult callback = _onLoginResult) engine::Guarded([&] { callback(successed); });
}

void NySdkManager::OnUserAuthEvent(const core::Json& param) {
  // Read first, so that a reply which throws leaves the earlier certification untouched.
  _certInfo = ReadCertification(param);
  _userAuthInfo = std::make_shared<const core::Json>(param);
  _isCert = true;
  if (const OnUserAuth callback = _onUserAuth) callback();
}

void NySdkManager::OnLogoutEvent(const core::Json& /*param*/) {
  engine::Console::Log("[OnLogoutEvent]");
  ResetLoginInfo();
  // Runs after the reset, so the callback finds the client logged out and can start a new login.
  if (const OnLogout callback = _onLogout) callback();
}

void NySdkManager::OnExitGameSuccessEvent(const core::Json& /*param*/) {
  AnswerExit(_onExitGameSuccessed);
}

void NySdkManager::OnExitGameCancelEvent(const core::Json& /*param*/) {
  AnswerExit(_onExitGameCancel);
}

void NySdkManager::AnswerExit(core::Action<> callback) {
  // Either answer uses up both callbacks. They are cleared before the call, and `callback` is a
  // copy, so it may call ExitGame again without losing the new pair.
  _onExitGameSuccessed = nullptr;
  _onExitGameCancel = nullptr;
  if (callback) callback();
}

}  // namespace SDK
