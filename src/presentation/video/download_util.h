#pragma once

#include <string>

#include "platform/tasks/task.h"

// Fetches the opening video and its checksum. Main thread only. Backslashes in addresses and paths
// count as slashes.
class DownloadUtil {
 public:
  // Replaces the target's whole folder by one that holds the file and its MD5 as "md5.txt". The old
  // folder stays until both are complete on disk. A failed request is logged and gives false; a
  // failure of the disk throws. So does a target whose folder is missing from the path, or is the
  // persistent data folder or above it.
  static tasks::Task<bool> Download(std::string originUrl, std::string targetUrl);

  // The empty text when the request fails. There is no time-out, but a host that stops sending or
  // trickles fails it after the setting "stallTimeout" (net::StallTimeout).
  static tasks::Task<std::string> FetchWebText(std::string url);
};
