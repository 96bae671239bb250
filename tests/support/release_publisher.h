#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/bytes.h"

// One version of a package.
struct TestRelease {
  std::string version;
  // Contents by location, such as "Assets/RawResources/HotFix/Hotfix.dll.bytes".
  std::map<std::string, std::string> assets;
  // Tags by the beginning of a location. The other assets are tagged "Core".
  std::map<std::string, std::vector<std::string>> tags;
  std::string package = "DefaultPackage";

  // Every file under the folder, located by its relative path.
  [[nodiscard]] static TestRelease FromFolder(std::string version,
                                              const std::filesystem::path& folder);
};

// What a release was written as.
struct PublishedFiles {
  std::string versionFile;
  std::string manifestFile;
  // File names by asset location.
  std::map<std::string, std::string> bundles;
};

// A publisher with a new key, who packs and signs with the code of keel-pack.
class ReleasePublisher {
 public:
  // Where a desktop client looks, below the address of a resource host.
  static constexpr const char* kDistributionPath = "PC/vob_publish/distribution";

  ReleasePublisher();

  // The value of the setting "packagePublicKey".
  [[nodiscard]] std::string publicKey() const;
  // Makes the host that is running in this process trust the key.
  void Trust() const;

  // Adds the release to the files in `folder`, as the newest.
  PublishedFiles Publish(const TestRelease& release, const std::filesystem::path& folder) const;

  // Writes the shipped copy into an application's packaged data, and the key into its settings.
  // A host that is running has read those already, and needs Trust as well.
  PublishedFiles Ship(const TestRelease& release, const std::filesystem::path& appFolder) const;

  // A manifest file with any body.
  [[nodiscard]] std::string Sign(const std::string& manifestBody) const;

 private:
  core::Bytes _privateKey;
};
