#pragma once

#include <filesystem>

// Sees a file being opened, by this process or any other. Make it before the opener starts.
class OpeningWatch {
 public:
  explicit OpeningWatch(std::filesystem::path file);
  OpeningWatch(const OpeningWatch&) = delete;
  OpeningWatch& operator=(const OpeningWatch&) = delete;
  ~OpeningWatch();

  // Returns once the file has been opened since the watch began, or since the last call. Throws
  // after a minute.
  void Await();

 private:
  std::filesystem::path _file;
  int _descriptor = -1;
};
