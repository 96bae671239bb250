#include <memory>

#include "launch/packages/bundle_decryption.h"
#include "launch/packages/game_query_services.h"
#include "launch/packages/initializer.h"
#include "launch/packages/remote_services.h"
#include "platform/packages/package_manager.h"

using packages::OperationStatus;
using packages::PlayMode;

tasks::Routine Initializer::InitPackage(PlayMode playMode, std::string packageName,
                                        std::string buildPipeline, OnFinish onFinish,
                                        bool useDynamicRemote) {
  const auto package = packages::PackageManager::GetOrCreatePackage(packageName);
  if (package->isInitialized()) {
    if (onFinish) onFinish(OperationStatus::Succeed, "", package->version());
    co_return;
  }

  packages::InitParameters parameters{.playMode = playMode};
  if (playMode == PlayMode::EditorSimulateMode) {
    parameters.simulatedManifestPath = packages::BuildSimulatedManifest(buildPipeline, packageName);
  } else {
    parameters.decryption = std::make_shared<FileXORDecryption>();
  }
  if (playMode == PlayMode::HostPlayMode || playMode == PlayMode::WebPlayMode) {
    parameters.builtinQuery = std::make_shared<GameQueryServices>();
    if (useDynamicRemote) {
      parameters.remote = std::make_shared<DynamicRemoteServices>();
    } else {
      parameters.remote = std::make_shared<RemoteServices>(GetHostServerURL(), GetHostServerURL());
    }
  }

  const auto operation = package->Initialize(std::move(parameters));
  co_await operation->Completion();
  if (onFinish) onFinish(operation->status(), operation->error(), operation->packageVersion());
}
