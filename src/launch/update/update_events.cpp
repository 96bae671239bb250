/*
 * Fills the reports that carry data and sends them over ZentuEvents, where the listeners get them
 * as const references to the base class and find the exact class with MessageAs.
 */
#include "launch/update/update_events.h"

void UpdateEvents::PatchStatesChange::Broadcast(std::string tips, FrameWork::ResUpdateState state) {
  PatchStatesChange message;
  message.Tips = std::move(tips);
  message.updateState = state;
  ZentuEvents::Broadcast(message);
}

// The size has 64 bits because an int ends at 2147483647 bytes, just under 2 GiB.
void UpdateEvents::WillUpdate::Broadcast(int totalCount, std::int64_t totalSizeBytes) {
  WillUpdate message;
  message.TotalCount = totalCount;
  message.TotalSizeBytes = totalSizeBytes;
  ZentuEvents::Broadcast(message);
}

// In both pairs the total comes before the current value. Two swapped arguments of one type would
// still compile, and show a wrong progress.
void UpdateEvents::DownloadUpdate::Broadcast(int totalDownloadCount, int currentDownloadCount,
                                             std::int64_t totalDownloadSizeBytes,
                                             std::int64_t currentDownloadSizeBytes) {
  DownloadUpdate message;
  message.TotalDownloadCount = totalDownloadCount;
  message.CurrentDownloadCount = currentDownloadCount;
  message.TotalDownloadSizeBytes = totalDownloadSizeBytes;
  message.CurrentDownloadSizeBytes = currentDownloadSizeBytes;
  ZentuEvents::Broadcast(message);
}

void UpdateEvents::DownloadFailed::Broadcast(const std::string& fileName,
                                             const std::string& error) {
  DownloadFailed message;
  message.FileName = fileName;
  message.Error = error;
  ZentuEvents::Broadcast(message);
}
