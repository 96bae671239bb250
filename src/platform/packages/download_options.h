#pragma once

#include <chrono>

namespace packages {

struct DownloadOptions {
  // Files that are fetched at once.
  int maxConcurrent = 10;
  // Further attempts for a file that failed, alternating between fallback and main address.
  int retries = 3;
  // An attempt fails when it stalls: after this long without a byte, or when a stretch of this
  // length brings less than net::kMinBytesPerSecond a second to the whole download.
  std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

}  // namespace packages
