#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/delegate.h"

namespace vendor {

enum class Severity { Log, Debug, Info, Warning, Assert, Error, Exception };

// The agent itself acts on `autoReportLevel`; the rest is for the sink.
struct CrashSettings {
  bool isDebugMode = false;
  std::optional<std::string> channel;
  std::optional<std::string> version;
  std::optional<std::string> user;
  int startDelay = 0;
  Severity autoReportLevel = Severity::Exception;
  bool quitsAfterReport = false;
  core::Action<std::string_view> logCallback;
  std::string appId;
  bool startsNativePart = true;
};

// Its views are valid during the call that it is passed to.
struct CrashReport {
  Severity severity;
  std::string_view message;
  std::string_view stackTrace;
  std::string_view userId;
};

// Where an application plugs its crash-report service in.
class CrashSink {
 public:
  virtual ~CrashSink() = default;

  // Called on the thread that logged, and so on several at once.
  virtual void Report(const CrashReport& report, const CrashSettings& settings) = 0;
};

// Once started, passes the console entries at or above its level to the sink. Any thread may call.
class CrashAgent {
 public:
  // Before or after the start. Without a sink, entries are dropped.
  static void Plug(std::shared_ptr<CrashSink> sink);

  // Starting again only replaces the settings.
  static void Start(CrashSettings settings);

  static void SetUserId(std::string userId);
};

}  // namespace vendor
