/*
 * Hands the crash agent one fixed set of start options, in which only the app id is read from the
 * settings.
 */
#include "bridges/crash/bugly_manager.h"

#include "platform/engine/settings.h"
#include "platform/vendor/crash_agent.h"

namespace SDK {

void BuglyManager::StartBugly() {
  vendor::CrashAgent::Start({
      .isDebugMode = false,
      .channel = std::nullopt,
      .version = std::nullopt,
      .user = std::nullopt,
      .startDelay = 0,
      .autoReportLevel = vendor::Severity::Error,
      .quitsAfterReport = false,
      .logCallback = nullptr,
      .appId = engine::Settings::GetString("crashReportAppId", "7c1e02b9f4"),
      // The Android side starts it.
      .startsNativePart = false,
  });
}

// StartBugly leaves the user unset, so reports can carry a user id only through this call.
void BuglyManager::SetUserId(std::string userId) {
  vendor::CrashAgent::SetUserId(std::move(userId));
}

}  // namespace SDK
