#include "support/release_publisher.h"

#include <nlohmann/json.hpp>

#include "keel-pack/release_writer.h"
#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/engine/settings.h"
#include "platform/packages/file_names.h"
#include "support/temp_folder.h"

namespace {

using Target = pack::ReleaseWriter::Target;

PublishedFiles Write(const TestRelease& release, Target target, const std::filesystem::path& folder,
                     core::ByteView privateKey) {
  pack::ReleaseWriter writer({release.package, release.version, release.tags}, target, folder);
  PublishedFiles files{
      .versionFile = packages::VersionFileName(release.package),
      .manifestFile = packages::ManifestFileName(release.package, release.version)};
  for (const auto& [location, content] : release.assets) {
    files.bundles[location] = writer.Add(location, core::AsBytes(content)).fileName;
  }
  writer.Finish(privateKey);
  return files;
}

}  // namespace

ReleasePublisher::ReleasePublisher() : _privateKey(codec::ed25519::NewPrivateKey()) {}

std::string ReleasePublisher::publicKey() const {
  return codec::ToBase64(codec::ed25519::PublicKeyOf(_privateKey));
}

void ReleasePublisher::Trust() const {
  engine::Settings::Override(packages::kPublicKeySetting, publicKey());
}

PublishedFiles ReleasePublisher::Publish(const TestRelease& release,
                                         const std::filesystem::path& folder) const {
  return Write(release, Target::Host, folder, _privateKey);
}

PublishedFiles ReleasePublisher::Ship(const TestRelease& release,
                                      const std::filesystem::path& appFolder) const {
  return Write(release, Target::Shipped, appFolder, _privateKey);
}

std::string ReleasePublisher::Sign(const std::string& manifestBody) const {
  return std::string(core::AsText(pack::SignManifest(manifestBody, _privateKey)));
}

TestRelease TestRelease::FromFolder(std::string version, const std::filesystem::path& folder) {
  TestRelease release{.version = std::move(version)};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      release.assets[entry.path().lexically_relative(folder)] = ReadText(entry);
  }
  return release;
}
