#pragma once

#include <cstdint>
#include <string>

#include "foundation/events/zentu_events.h"
#include "launch/version/res_update_state.h"

// The patch operation and the update driver never call each other: they send these.

// What the patch operation reports.
struct UpdateEvents {
  struct InitFailed : IUpdateEvent {
    static void SendEventMessage() { ZentuEvents::Broadcast(InitFailed()); }
  };

  // A stage has begun.
  struct PatchStatesChange : IUpdateEvent {
    std::string Tips;
    FrameWork::ResUpdateState updateState{};

    static void Broadcast(std::string tips, FrameWork::ResUpdateState state);
  };

  // Files are pending, and the download waits for UserBeginDownloadWebFiles.
  struct WillUpdate : IUpdateEvent {
    int TotalCount = 0;
    std::int64_t TotalSizeBytes = 0;

    static void Broadcast(int totalCount, std::int64_t totalSizeBytes);
  };

  struct DownloadUpdate : IUpdateEvent {
    int TotalDownloadCount = 0;
    int CurrentDownloadCount = 0;
    std::int64_t TotalDownloadSizeBytes = 0;
    std::int64_t CurrentDownloadSizeBytes = 0;

    static void Broadcast(int totalDownloadCount, int currentDownloadCount,
                          std::int64_t totalDownloadSizeBytes,
                          std::int64_t currentDownloadSizeBytes);
  };

  struct VersionUpdateFailed : IUpdateEvent {
    static void Broadcast() { ZentuEvents::Broadcast(VersionUpdateFailed()); }
  };

  struct ManifestUpdateFailed : IUpdateEvent {
    static void Broadcast() { ZentuEvents::Broadcast(ManifestUpdateFailed()); }
  };

  struct DownloadFailed : IUpdateEvent {
    // Empty for the download as a whole; the package's name when it could not even begin.
    std::string FileName;
    std::string Error;

    static void Broadcast(const std::string& fileName, const std::string& error);
  };
};

// What the driver asks for in the user's name.
struct UserEventDefine {
  template <class Message>
  struct Request : IUpdateEvent {
    static void SendEventMessage() { ZentuEvents::Broadcast(Message()); }
  };

  struct UserTryInitialize : Request<UserTryInitialize> {};
  struct UserBeginDownloadWebFiles : Request<UserBeginDownloadWebFiles> {};
  struct UserTryUpdatePackageVersion : Request<UserTryUpdatePackageVersion> {};
  struct UserTryUpdatePatchManifest : Request<UserTryUpdatePatchManifest> {};
  struct UserTryDownloadWebFiles : Request<UserTryDownloadWebFiles> {};
};

// The message, if it is of exactly that class.
template <class Message>
const Message* MessageAs(const IUpdateEvent& message) {
  return typeid(message) == typeid(Message) ? static_cast<const Message*>(&message) : nullptr;
}
