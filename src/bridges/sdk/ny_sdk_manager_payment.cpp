/*
 * Sends a payment to the current activity and passes its outcome on to the game. Pay returns only
 * the immediate answer; success, failure or cancellation comes later through OnCallback to one of
 * the three handlers, which calls the matching stored callback.
 */
#include "bridges/sdk/ny_sdk_manager.h"
#include "bridges/sdk/reply_members.h"
#include "platform/engine/console.h"
#include "platform/java/vm.h"

namespace SDK {

bool NySdkManager::Pay(PayParam param) {
  if (!IsLogged()) return false;
  // Java receives these by position, so their order must stay. The account comes from the login,
  // not from the caller.
  return java::CurrentActivity().Call<bool>(
      "pay", param.amount, param.goodsName, param.goodsId, param.amountUnit, param.notifyUrl,
      param.orderId, _account, param.serverId, param.roleId, param.extrasParams);
}

void NySdkManager::SetPayCallback(OnPaySuccessEvent onPaySuccess, OnPayFailEvent onPayFail,
                                  OnPayCancelEvent onPayCancel) {
  _onPaySuccessEvent = std::move(onPaySuccess);
  _onPayFailEvent = std::move(onPayFail);
  _onPayCancelEvent = std::move(onPayCancel);
}

void NySdkManager::OnNyPaySuccessEvent(const core::Json& param) {
  engine::Console::Log("[OnNyPaySuccessEvent]");
  const std::string orderId = ReadText(param, "cpOrderId");
  const std::string sdkOrderId = ReadText(param, "sdkOrderId");
  const std::string payType = ReadText(param, "payType");
  // The copy lets the callback call SetPayCallback while it runs. With no callback set, the
  // outcome leaves only the log line above.
  if (const auto callback = _onPaySuccessEvent) callback(orderId, sdkOrderId, payType);
}

void NySdkManager::OnNyPayFailEvent(const core::Json& param) {
  engine::Console::Log("[OnNyPayFailEvent]");
  const std::string orderId = ReadText(param, "cpOrderId");
  const std::string sdkOrderId = ReadText(param, "sdkOrderId");
  const std::string payType = ReadText(param, "payType");
  const std::string errMsg = ReadText(param, "errMsg");
  if (const auto callback = _onPayFailEvent) callback(orderId, sdkOrderId, payType, errMsg);
}

void NySdkManager::OnNyPayCancel(const core::Json& param) {
  engine::Console::Log("[OnNyPayCancel]");
  const std::string orderId = ReadText(param, "cpOrderId");
  if (const auto callback = _onPayCancelEvent) callback(orderId);
}

}  // namespace SDK
