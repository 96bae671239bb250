#include "foundation/logging/log_file.h"

#include "foundation/logging/local_time.h"
#include "platform/core/format.h"
#include "platform/engine/application.h"

namespace {

std::string RunLogName() {
  const LocalTime now = LocalTime::Now();
  return core::Format("log-{0}{1:00}{2:00}-{3:00}{4:00}{5:00}.txt", now.year, now.month, now.day,
                      now.hour, now.minute, now.second);
}

}  // namespace

LogFileOnDisk::LogFileOnDisk(std::string_view name, core::File::Mode mode)
    : _writer(engine::Application::info().persistentDataPath / "Logs" / name, mode) {
  _fileName = _writer.file().path().string();
}

LogFileLocal::LogFileLocal() : LogFileOnDisk(RunLogName(), core::File::Mode::Append) {}

void LogFileLocal::WriteLine(std::string_view msg) {
  try {
    LogFileOnDisk::WriteLine(msg);
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): a report would come back here.
  }
}

LogFileMsg::LogFileMsg() : LogFileOnDisk("msg_log.txt", core::File::Mode::Create) {}
