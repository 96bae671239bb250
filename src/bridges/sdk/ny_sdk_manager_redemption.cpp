#include <nlohmann/json.hpp>

#include "bridges/sdk/ny_sdk_manager.h"
#include "bridges/sdk/reply_members.h"
#include "platform/core/format.h"
#include "platform/engine/console.h"
#include "platform/java/vm.h"
#include "platform/tasks/waits.h"

namespace SDK {
namespace {

using engine::Console;

std::string PlayerExt(const java::String& playerId) {
  return core::WriteJson({{"player_id", playerId.value_or("")}});
}

NySdkManager::ExtUploadData ParseUploadData(std::string_view text) {
  const core::Json record = core::ParseJson(text);
  return {.player_id = ReadOptionalText(record, "player_id"),
          .key_code = ReadOptionalText(record, "key_code"),
          .redeem_url = ReadOptionalText(record, "redeem_url")};
}

}  // namespace

bool NySdkManager::RedeemRedemptionCode(const java::String& code, const java::String& redeemUrl,
                                        const java::String& ext, RedeemCallback callback) {
  if (_isRedeeming) return false;
  _isRedeeming = true;
  RemoveCallBack(_curCallBack);
  _curCallBack = std::move(callback);
  onRedeemResult += _curCallBack;

  _secrets.Remember(code.value_or(""));
  Console::Log(core::Format("开始调用SDK兑换码 {0}: {1}", _secrets.Apply(code.value_or("")),
                            _secrets.Apply(ext.value_or(""))));
  if (SDKExchangeGameProp(code, redeemUrl, ext)) return true;
  ForceResetRedeemState();
  return false;
}

bool NySdkManager::RedeemRedemptionCode(const ExtUploadData& uploadData, RedeemCallback callback) {
  return RedeemRedemptionCode(uploadData.key_code, uploadData.redeem_url,
                              PlayerExt(uploadData.player_id), std::move(callback));
}

bool NySdkManager::RedeemRedemptionCode(const java::String& code, const java::String& ext,
                                        RedeemCallback callback) {
  std::string redeemUrl;
  java::String sentExt = ext;
  if (ext && !ext->empty()) {
    try {
      const ExtUploadData data = ParseUploadData(*ext);
      redeemUrl = data.redeem_url.value_or("");
      sentExt = PlayerExt(data.player_id);
    } catch (const core::JsonError& error) {
      Console::LogWarning(std::string("RedeemRedemptionCode parse ext failed: ") + error.what());
    }
  }
  return RedeemRedemptionCode(code, redeemUrl, sentExt, std::move(callback));
}

bool NySdkManager::SDKExchangeGameProp(const java::String& code, const java::String& redeemUrl,
                                       const java::String& ext) {
  try {
    java::CurrentActivity().Call("exchangeGameProp", code, redeemUrl, ext);
    return true;
  } catch (const java::JavaError& error) {
    LogJavaFailure(error);
    return false;
  }
}

void NySdkManager::OnNyExchangeGamePropSuccess(const core::Json& param) {
  const std::string answer = _secrets.Apply(core::WriteJson(param));
  Console::Log("[OnNyExchangeGamePropSuccess] " + answer);
  _isRedeeming = false;
  try {
    Console::Log("原始兑换结果 " + answer);
    const std::string message = ReadText(param, "msg");
    if (param.contains("status")) {
      onRedeemResult(static_cast<ExRedeemStatus>(ReadInteger(param, "status")), message);
    } else {
      onRedeemResult(ExRedeemStatus::Failed, "服务器内部错误 NoStatus");
    }
  } catch (...) {
    const std::string failure = core::ErrorReport::Of(std::current_exception()).ToString();
    Console::LogError(core::Format("兑换结果解析失败 {0}", _secrets.Apply(failure)));
    onRedeemResult(ExRedeemStatus::Failed, "");
  }
}

void NySdkManager::ForceResetRedeemState() {
  if (!_isRedeeming) return;
  _isRedeeming = false;
  RemoveCallBack(std::exchange(_curCallBack, nullptr));
}

void NySdkManager::ResetExchangeGameProp() {
  ForceResetRedeemState();
  onRedeemResult.Clear();
}

tasks::Task<> NySdkManager::AsyncEditorDebug(java::String /*code*/, java::String /*ext*/) {
  co_await tasks::Delay(std::chrono::seconds(DebugRedeemRelay), tasks::TimeMode::Scaled);
  const char* message = DebugRedeemStatus == ExRedeemStatus::Success
                            ? "测试数据 : 成功, SDK返回兑换成功"
                            : "测试数据 : 失败, SDK返回兑换失败";
  OnNyExchangeGamePropSuccess({{"status", DebugRedeemStatus}, {"msg", message}});
}

}  // namespace SDK
