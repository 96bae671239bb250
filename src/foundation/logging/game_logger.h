#pragma once

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/logging/log_file.h"
#include "foundation/singletons/instance_object.h"
#include "platform/core/format.h"
#include "platform/core/subscription.h"
#include "platform/engine/console.h"

// Keeps the two log files: the run log, which mirrors the console, and the message log, which
// holds only what the game logic writes to it.
//
// Start and Destroy belong to the main thread; any thread may write in between. What is written
// before Start is dropped. A format text that does not match its arguments throws FormatError.
class GameLogger : public InstanceObject<GameLogger> {
 public:
  using Arg = core::FormatArg;
  using Args = std::span<const Arg>;

  static constexpr engine::LogType LogType = engine::LogType::Log;
  static constexpr bool LogEnabled = true;

  GameLogger();

  // Opens the files, once, each on its own: a file that cannot be opened is logged, and leaves
  // logging to that file off.
  void Start();
  void Destroy() override;

  // The local time as "M/d HH:mm:ss fff".
  [[nodiscard]] static std::string GetLogTime();

  // To the run log, after "[Trace " and the time.
  static void Trace(std::string_view text);
  static void Trace(std::same_as<bool> auto condition, std::string_view text) {
    if (condition) Trace(text);
  }
  static void Trace(std::string_view format, Args args);

  // To the run log, without a prefix.
  static void Trace(std::string_view format, const Arg& arg);
  static void Trace(std::string_view format, const Arg& first, const Arg& second);
  static void Trace(std::string_view format, const Arg& first, const Arg& second, const Arg& third);
  void Output(std::string_view msg);
  void Output(std::string_view format, const Arg& arg) { Output(format, Args(&arg, 1)); }
  void Output(std::string_view format, Args args) { Output(core::FormatList(format, args)); }
  void Debug(const Arg& arg) { Output(arg.isNull() ? "null" : arg.Text()); }
  void Debug(std::string_view format, const Arg& arg) { Output(format, arg); }
  void Debug(std::string_view format, Args args) { Output(format, args); }

  // To the message log. A failed write throws IoError.
  void MsgTrace(std::string_view msg) { MsgLog(msg); }
  void MsgLog(std::string_view msg);
  void MsgLog(std::string_view format, const Arg& arg) { MsgLog(format, Args(&arg, 1)); }
  void MsgLog(std::string_view format, Args args);

  // An error on the console when the condition is not as expected.
  static void AssertIsTrue(bool condition, std::string_view message = {},
                           engine::Console::Where where = engine::Console::Where::current());
  static void AssertIsFalse(bool condition, std::string_view message = {},
                            engine::Console::Where where = engine::Console::Where::current());

 private:
  static void OnNativeMsgRecv(LogFile& runLog, std::string_view condition,
                              std::string_view stackTrace, engine::LogType type);

  // Shared with the mirror, which can still be running on another thread when the logger is gone.
  std::shared_ptr<LogFile> _logFile;
  std::unique_ptr<LogFile> _msgFile;
  core::Subscription _mirror;
};
