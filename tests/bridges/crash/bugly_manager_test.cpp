/*
 * Checks that errors logged on the console reach a plugged crash sink once StartBugly has run. The
 * sink turns each report into a line of text, and the test compares these lines at the end.
 */
#include "bridges/crash/bugly_manager.h"

#include <thread>

#include "platform/core/format.h"
#include "platform/vendor/crash_agent.h"
#include "support/engine_fixture.h"

namespace {

using engine::Console;

struct RecordingSink : vendor::CrashSink {
  void Report(const vendor::CrashReport& report, const vendor::CrashSettings& settings) override {
    // Logged from inside a report. It must not become a report itself, or reporting would recurse.
    Console::LogError("the sink's own trouble");
    EXPECT_THAT(report.stackTrace, testing::HasSubstr("bugly_manager_test.cpp"));
    reports.push_back(core::Format("{0} {1} {2} [{3}]", settings.appId, report.severity,
                                   report.message, report.userId));
  }

  std::vector<std::string> reports;
};

using CrashReports = EngineFixture;

TEST_F(CrashReports, ErrorsOfAnyThreadAreReportedOnceFromTheStartOn) {
  const auto sink = std::make_shared<RecordingSink>();
  vendor::CrashAgent::Plug(sink);
  Console::LogError("too early");
  SDK::BuglyManager::StartBugly();
  // A second start must not subscribe twice, which would double each line below.
  SDK::BuglyManager::StartBugly();

  Console::Log("information");
  Console::LogWarning("warning");
  Console::LogError("error");
  SDK::BuglyManager::SetUserId("ann");
  // Joined before the sink is unplugged, so the report has arrived by then.
  std::thread([] { Console::LogException(core::IoError("disk")); }).join();
  vendor::CrashAgent::Plug(nullptr);
  Console::LogError("nobody listens");

  // Only the second line names "ann", since the first error came before SetUserId.
  EXPECT_THAT(sink->reports,
              testing::ElementsAre("7c1e02b9f4 5 error []", "7c1e02b9f4 6 IoError: disk [ann]"));
}

}  // namespace
