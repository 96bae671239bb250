#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/packages/manifest.h"

// Writes the files that the package manager reads; docs/packages.md describes them. The same input
// gives the same bytes. Failures are thrown.
namespace pack {

struct Release {
  std::string package;
  std::string version;
  // Tags by the beginning of a location. The longest match holds; without one the tag is "Core".
  std::map<std::string, std::vector<std::string>> tags;
};

// Writes one release into a folder, beside the releases that are there already. A version that the
// folder holds already may be written again only with the same content, and then nothing changes.
class ReleaseWriter {
 public:
  enum class Target {
    Host,     // the folder is one that a resource host serves
    Shipped,  // the folder is an application's packaged data
  };

  ReleaseWriter(Release release, Target target, const std::filesystem::path& folder);

  // Packs one asset into a bundle of its own. The location must be a valid asset path.
  const packages::BundleInfo& Add(const std::string& location, core::ByteView bytes);
  // Adds every file under the folder that is not hidden, located by its relative path, and returns
  // how many hidden files it left out. It must hold what a client needs to launch the release,
  // tagged so that a client has it at start, and code that loads; each tag's prefix must match an
  // asset.
  [[nodiscard]] std::size_t AddFolder(const std::filesystem::path& assets);

  // Writes the manifest and, last of all, the version file, so that a host that is being read never
  // names a release of which something is missing. Refuses a manifest that a client would refuse. A
  // shipped copy replaces the package's earlier one, and puts the public key into the application's
  // settings.
  void Finish(core::ByteView privateKey);

  [[nodiscard]] const std::vector<packages::BundleInfo>& bundles() const { return _bundles; }

 private:
  [[nodiscard]] std::vector<std::string> TagsOf(const std::string& location) const;
  // Refuses a prefix of --tag that matches none of the locations, naming the nearest folder.
  void ExpectEachTagMatches(const std::set<std::string>& locations) const;
  [[nodiscard]] bool Includes(const packages::BundleInfo& bundle) const;
  [[nodiscard]] std::string ManifestBody() const;
  // The first way in which this release differs from what the folder holds of its version, added
  // or changed assets aside, which Add refuses as they come.
  [[nodiscard]] std::string DifferenceFromEarlier() const;
  // Says what differs, such as an asset's bytes or tags.
  [[noreturn]] void RefuseReusedVersion(const std::string& difference) const;

  Release _release;
  Target _target;
  std::filesystem::path _folder;
  std::filesystem::path _filesFolder;
  std::vector<packages::BundleInfo> _bundles;
  // What the folder holds of this version already: the manifest's body and, if it can be read, the
  // manifest.
  std::optional<std::string> _earlierBody;
  std::optional<packages::Manifest> _earlier;
};

// The files under a folder of assets. A file is hidden when its name, or that of a folder on its
// way, begins with a dot, as editors' swap files and the desktop's folder records do.
struct AssetFiles {
  // The relative path of every file that is not hidden, as a location.
  std::set<std::string> locations;
  std::size_t hidden = 0;
};

[[nodiscard]] AssetFiles FindAssets(const std::filesystem::path& assets);

// The manifest file for a body.
[[nodiscard]] core::Bytes SignManifest(std::string_view body, core::ByteView privateKey);

}  // namespace pack
