#pragma once

#include <string>

#include "launch/update/patch_node.h"
#include "platform/core/delegate.h"
#include "platform/packages/operation.h"
#include "platform/packages/play_mode.h"
#include "platform/tasks/routine.h"

// Initialises an asset package with this application's services, and is the patch operation's node
// for that. Main thread only.
class Initializer : public PatchNode {
 public:
  // Status, error text and package version.
  using OnFinish = core::Action<packages::OperationStatus, const std::string&, const std::string&>;

  // Creates the package if need be. One that is initialised keeps its services, and `onFinish` is
  // called without a wait. A failure is reported only through `onFinish`, which may be empty.
  static tasks::Routine InitPackage(packages::PlayMode playMode, std::string packageName,
                                    std::string buildPipeline, OnFinish onFinish,
                                    bool useDynamicRemote = false);

  class RemoteServices;
  class DynamicRemoteServices;
  class FileXORDecryption;
  class FileStreamDecryption;
  class FileOffsetDecryption;

 private:
  tasks::Routine Work() override;

  // The current resource host, with the distribution path of this platform.
  [[nodiscard]] static std::string GetHostServerURL();
};
