#include <nlohmann/json.hpp>

#include "bridges/sdk/ny_sdk_manager.h"
#include "bridges/sdk/reply_members.h"
#include "foundation/http/custom_http_client.h"
#include "platform/core/format.h"
#include "platform/engine/console.h"
#include "platform/tasks/cancellation.h"

namespace SDK {
namespace {

using engine::Console;

constexpr int kTimeOutSeconds = 25;

// The redemption service's reply.
struct PostResultDataRedeem {
  java::String msg;
  std::int32_t code = 0;
  core::Json data;
};

PostResultDataRedeem ParseReply(std::string_view text) {
  const core::Json reply = core::ParseJson(text);
  return {.msg = ReadOptionalText(reply, "msg"),
          .code = HasValue(reply, "code") ? ReadInteger(reply, "code") : 0,
          .data = reply.value("data", core::Json())};
}

// Null when the reply holds no answer.
core::Json AnswerIn(const std::string& replyText, const SecretMask& secrets) {
  if (replyText.empty()) return nullptr;
  try {
    PostResultDataRedeem reply = ParseReply(replyText);
    if (reply.data.is_null()) {
      Console::LogError(core::Format("HttpPostRedeemSync 解析失败 : {0} = {1}", reply.code,
                                     secrets.Apply(reply.msg.value_or(""))));
    }
    return std::move(reply.data);
  } catch (const core::JsonError& error) {
    Console::LogError(core::Format("HttpPostRedeemSync 解析失败 : {0}", error));
    return nullptr;
  }
}

std::string RequestBody(const std::string& token, const java::String& redeemCode,
                        const java::String& redeemUrl, const java::String& ext) {
  const auto textOrNull = [](const java::String& text) {
    return text ? core::Json(*text) : core::Json();
  };
  return core::WriteJson({{"token", token},
                          {"data", textOrNull(redeemCode)},
                          {"redeem_url", textOrNull(redeemUrl)},
                          {"ext", textOrNull(ext)}});
}

core::Json FallbackAnswer() {
  return {{"status", NySdkManager::ExRedeemStatus::Failed}, {"msg", "服务器繁忙"}};
}

}  // namespace

tasks::Task<> NySdkManager::HttpPostRedeemSync(std::string domain, java::String redeemCode,
                                               java::String redeemUrl, java::String ext) {
  const std::string address = domain + "/redeem/exchange";
  const std::string body = RequestBody(_token, redeemCode, redeemUrl, ext);
  _secrets.Remember(redeemCode.value_or(""));
  Console::Log("[HttpPostRedeemSync req] " + address + " = " + _secrets.Apply(body));

  core::Json answer;
  try {
    const auto request =
        Network::CustomHttpClient::Post(address, "application/json", body, kTimeOutSeconds);
    const Network::NetHttpResp response = co_await request;
    const std::string replyText = response.respText.value_or("");
    Console::Log("[HttpPostRedeemSync resp] = " + _secrets.Apply(replyText));
    answer = AnswerIn(replyText, _secrets);
  } catch (const tasks::OperationCanceledError&) {
    answer = nullptr;  // No failure to log, but the listeners still get their answer.
  } catch (const std::exception& error) {
    Console::LogError(core::Format("HttpPostRedeemSync 失败 : {0}", error));
  }
  OnNyExchangeGamePropSuccess(answer.is_null() ? FallbackAnswer() : answer);
}

}  // namespace SDK
