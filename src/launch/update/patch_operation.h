#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/update_event_group.h"
#include "launch/update/patch_node.h"
#include "platform/packages/operation.h"
#include "platform/packages/play_mode.h"

// Brings a package up to the newest version on the resource host, node by node, and reports through
// UpdateEvents. Without `autoDownload` a failure does not end it: it waits for one of
// UserEventDefine's requests, or for an abort. Once it has ended, it sends and downloads nothing.
class PatchOperation : public packages::Operation {
 public:
  enum class EDownloadMode {
    Core = 0,  // the files tagged "Core"
    Tags = 1,  // those with any of the given tags, or else "Core"
    All = 2,
  };

  // `autoDownload` neither asks before the download nor waits after a failure. `useActiveManifest`
  // goes straight to the download.
  PatchOperation(std::string packageName, std::string buildPipeline, packages::PlayMode playMode,
                 bool autoDownload = false, EDownloadMode downloadMode = EDownloadMode::Core,
                 std::vector<std::string> downloadTags = {}, bool useActiveManifest = false);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnAbort() override;

 private:
  enum class ESteps { None = 0, Update = 1, Done = 2 };

  template <class... Nodes>
  void AddNodes();
  void Subscribe();
  void OnHandleEventMessage(const IUpdateEvent& message);
  void SetFailed(std::string error);
  void End();

  GameBase::Event::UpdateEventGroup _eventGroup;
  UpdaterStateMachine _machine{this};
  std::vector<std::shared_ptr<PatchNode>> _nodes;
  bool _autoDownload;
  bool _useActiveManifest;
  ESteps _steps = ESteps::None;
};
