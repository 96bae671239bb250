#pragma once

#include <string>

namespace SDK {

// Starts the crash agent with this client's settings. Main thread only.
class BuglyManager {
 public:
  // Errors and exceptions are reported from now on, under the setting "crashReportAppId".
  static void StartBugly();

  static void SetUserId(std::string userId);
};

}  // namespace SDK
