#pragma once

#include <chrono>

namespace packages {

struct DownloadOptions {
  // Files that are fetched at once.
  int maxConcurrent = 10;
  // Further attempts for a file that failed, alternating between fallback and main address.
  int retries = 3;
  // An attempt fails after this long without a byte.
  std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

}  // namespace packages
