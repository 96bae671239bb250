#pragma once

#include <set>
#include <string>

#include "platform/packages/package_manager.h"
#include "support/engine_fixture.h"
#include "support/release_publisher.h"
#include "support/scripted_server.h"

// The default package with the application's own services, a publisher whom it trusts, and a
// resource host that serves `site`.
class PackageFixture : public EngineFixture {
 protected:
  static constexpr const char* kPackage = "DefaultPackage";
  static constexpr std::chrono::milliseconds kTimeout = std::chrono::minutes(3);

  PackageFixture();

  // Steps until the operation has ended, and gives it back.
  template <class Operation>
  std::shared_ptr<Operation> Finish(std::shared_ptr<Operation> operation) {
    operation->Start();
    Await(operation->Completion());
    return operation;
  }

  // Replaces `package` as a new start would. Returns the error text.
  std::string Restart(packages::PlayMode mode = packages::PlayMode::HostPlayMode);
  // These return the error text too. The first moves to the host's newest manifest; the second also
  // downloads, as the update, all that is missing.
  std::string UpdateManifest();
  std::string Update();

  // The asset's text, or "failed: " and the reason.
  std::string Load(const std::string& location);

  using Names = std::set<std::string>;
  [[nodiscard]] Names CachedFiles() const;

  const std::filesystem::path site = folder / "site" / ReleasePublisher::kDistributionPath;
  const std::filesystem::path ownFolder = dataFolder / "Packages" / kPackage;
  const std::filesystem::path cacheFolder = ownFolder / "bundles";
  const std::filesystem::path shippedFolder = appFolder / "StreamingAssets/Packages" / kPackage;
  ReleasePublisher publisher;
  ScriptedServer server;
  std::shared_ptr<packages::Package> package;
};
