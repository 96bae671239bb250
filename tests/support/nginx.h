#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

// An ordinary static web server on loopback. It is listening when the constructor returns.
class Nginx {
 public:
  explicit Nginx(const std::filesystem::path& root);

  [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  TempFolder _prefix;
  int _port = FreePort();
  std::unique_ptr<ChildProcess> _process;
};
