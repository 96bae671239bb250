#include <nlohmann/json.hpp>

#include "bridges/sdk/ny_sdk_manager.h"
#include "bridges/sdk/upload_data.h"
#include "foundation/state/engine_state.h"
#include "platform/core/format.h"
#include "platform/core/value_json.h"
#include "platform/engine/console.h"
#include "platform/java/vm.h"

namespace SDK {

void NySdkManager::ReportData(const java::String& roleId, const java::String& playerUid,
                              const java::String& eventName, UpLoadDataCustom& customData) {
  customData.role_id = roleId;
  customData.player_uid = playerUid;
  const std::shared_ptr<const UpLoadDataCustom> borrowed(std::shared_ptr<void>(), &customData);
  const UpLoadDataFull full(eventName, borrowed);
  ReportData(roleId, core::WriteJson(core::ToJson(core::Value::Of(full))));
}

void NySdkManager::ReportData(const java::String& roleId, const std::string& jsonData) {
  const auto reportTime = static_cast<std::int64_t>(EngineState::serverTime.load());
  if (isLog) {
    const std::string traced = _secrets.Apply(jsonData);
    engine::Console::Log(core::Format("{0} 开始尝试上报 {1}", reportTime, traced));
    engine::Console::Log(core::Format("{0} 实际调用SDK尝试上报 {1}", reportTime, traced));
  }
  SDKDataReport(roleId, "custom", reportTime, jsonData);
}

void NySdkManager::SDKDataReport(const java::String& roleId, const std::string& reportType,
                                 std::int64_t reportTime, const std::string& jsonData) {
  try {
    java::CurrentActivity().Call("dataReport", roleId, reportType, reportTime, jsonData);
  } catch (const java::JavaError& error) {
    LogJavaFailure(error);
  }
}

}  // namespace SDK
