#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "foundation/logging/log_writer.h"

// A log sink. On its own it writes nothing.
class LogFile {
 public:
  virtual ~LogFile() = default;

  virtual void WriteLine(std::string_view /*msg*/) {}
  virtual void Close() {}
  [[nodiscard]] virtual core::File* fileStream() { return nullptr; }

  // The full path.
  [[nodiscard]] const std::string& fileName() const { return _fileName; }

  // Held around WriteLine by every write to the run log, so always taken before the writer's lock.
  std::mutex mutex;

 protected:
  std::string _fileName;
};

// A sink on a file in the folder "Logs" of the persistent data folder. Failures are IoErrors.
class LogFileOnDisk : public LogFile {
 public:
  void WriteLine(std::string_view msg) override { _writer.WriteEntry(msg); }
  void Close() override { _writer.Close(); }
  [[nodiscard]] core::File* fileStream() override { return &_writer.file(); }

 protected:
  LogFileOnDisk(std::string_view name, core::File::Mode mode);

 private:
  LogWriter _writer;
};

// The run log, named after the second it is created in. It continues a file of that name, so the
// log of a failed start survives a quick restart. An entry that cannot be written is dropped.
class LogFileLocal : public LogFileOnDisk {
 public:
  LogFileLocal();

  void WriteLine(std::string_view msg) override;
};

// The message log, emptied when it is created.
class LogFileMsg : public LogFileOnDisk {
 public:
  LogFileMsg();
};
