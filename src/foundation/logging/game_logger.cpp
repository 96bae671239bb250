#include "foundation/logging/game_logger.h"

#include "foundation/logging/local_time.h"
#include "platform/engine/application.h"

namespace {

void WriteToRunLog(LogFile& runLog, std::string_view text) {
  const std::lock_guard lock(runLog.mutex);
  runLog.WriteLine(text);
}

std::unique_ptr<LogFile> OpenMessageLog() {
  const engine::Platform platform = engine::Application::info().platform;
  if (platform == engine::Platform::Windows || platform == engine::Platform::WindowsEditor) {
    return std::make_unique<LogFile>();
  }
  return std::make_unique<LogFileMsg>();
}

}  // namespace

GameLogger::GameLogger() {
  static std::once_flag firstUse;
  std::call_once(firstUse, [] {
    engine::Console::SetEnabled(LogEnabled);
    engine::Console::SetFilter(LogType);
  });
}

// The run log comes first, and so records why the message log could not open.
void GameLogger::Start() {
  if (_logFile || _msgFile) return;
  try {
    _logFile = std::make_shared<LogFileLocal>();
    _mirror = engine::Console::onMessageThreaded().Subscribe(
        [runLog = _logFile](std::string_view condition, std::string_view stackTrace,
                            engine::LogType type) {
          OnNativeMsgRecv(*runLog, condition, stackTrace, type);
        });
  } catch (const std::exception& error) {
    engine::Console::LogException(error);
    _logFile = std::make_shared<LogFile>();
  }
  try {
    _msgFile = OpenMessageLog();
  } catch (const std::exception& error) {
    engine::Console::LogException(error);
    _msgFile = std::make_unique<LogFile>();
  }
}

void GameLogger::Destroy() {
  InstanceObject::Destroy();
  _mirror.Reset();
  if (_logFile) _logFile->Close();
  if (_msgFile) _msgFile->Close();
}

std::string GameLogger::GetLogTime() {
  const LocalTime now = LocalTime::Now();
  return core::Format("{0}/{1} {2:00}:{3:00}:{4:00} {5:000}", now.month, now.day, now.hour,
                      now.minute, now.second, now.millisecond);
}

void GameLogger::Trace(std::string_view text) {
  instance().Output(core::Format("[Trace {0}]{1}", GetLogTime(), text));
}

void GameLogger::Trace(std::string_view format, Args args) {
  const std::int64_t now = LocalTime::Now().millisecondsSinceYearOne;
  instance().Output(core::Format("[Trace {0}]{1}", now, format), args);
}

void GameLogger::Trace(std::string_view format, const Arg& arg) { instance().Output(format, arg); }

void GameLogger::Trace(std::string_view format, const Arg& first, const Arg& second) {
  instance().Output(core::Format(format, first, second));
}

void GameLogger::Trace(std::string_view format, const Arg& first, const Arg& second,
                       const Arg& third) {
  instance().Output(core::Format(format, first, second, third));
}

void GameLogger::Output(std::string_view msg) {
  if (_logFile) WriteToRunLog(*_logFile, msg);
}

void GameLogger::MsgLog(std::string_view msg) {
  if (_msgFile) _msgFile->WriteLine(msg);
}

void GameLogger::MsgLog(std::string_view format, Args args) {
  if (_msgFile) _msgFile->WriteLine(core::FormatList(format, args));
}

void GameLogger::AssertIsTrue(bool condition, std::string_view message,
                              engine::Console::Where where) {
  if (condition) return;
  engine::Console::LogError(core::Format("Assert.IsTrue failed! : {0}", message), where);
}

void GameLogger::AssertIsFalse(bool condition, std::string_view message,
                               engine::Console::Where where) {
  if (!condition) return;
  engine::Console::LogError(core::Format("Assert.IsFalse failed! : {0}", message), where);
}

void GameLogger::OnNativeMsgRecv(LogFile& runLog, std::string_view condition,
                                 std::string_view stackTrace, engine::LogType type) {
  WriteToRunLog(runLog, core::Format("{0}:{1}\n {2}", type, condition, stackTrace));
}
