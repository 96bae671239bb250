/*
 * Packs each asset into a scrambled bundle file of its own and completes a release with a signed
 * manifest and a version file. The constructor loads what the folder holds of the same version.
 * Add compares each new bundle with that, writes its file where needed and appends it to _bundles.
 * Finish builds the manifest from _bundles, so it has to come after the last Add. For a shipped
 * target the manifest still lists every bundle, but only those that Includes accepts get a file,
 * and Finish then updates the application's data and removes the package folder's other files.
 */
#include "keel-pack/release_writer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "keel-pack/launchable_release.h"
#include "keel-pack/loadable_code.h"
#include "keel-pack/packaged_data.h"
#include "launch/config/asset_config.h"
#include "launch/packages/bundle_streams.h"
#include "launch/packages/game_query_services.h"
#include "platform/codec/digest.h"
#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/json.h"
#include "platform/core/text.h"
#include "platform/packages/asset_bundle.h"
#include "platform/packages/file_names.h"

namespace pack {
namespace {

namespace fs = std::filesystem;
using packages::BundleInfo;

void ExpectName(std::string_view what, const std::string& name) {
  if (packages::IsValidName(name)) return;
  throw core::ArgumentError(core::Format(
      "The {0} \"{1}\" must be 1 to {2} letters, digits and \"._-\", and not begin with a dot",
      what, name, packages::kMaxNameLength));
}

// The end of the location is kept, because clients tell code from other assets by it.
std::string BundleNameOf(const std::string& location) {
  std::string name = core::ToLower(location) + ".rawfile";
  // Cuts from the front: if the limit were 100, a name of 130 bytes would lose its first 30.
  // Locations that differ only in case share a name, but their file names also take in a hash of
  // bytes that include the location.
  name.erase(0, name.size() - std::min(name.size(), packages::kMaxBundleNameLength));
  std::ranges::replace_if(name, std::not_fn(packages::IsNameCharacter), '_');
  // The cut can leave a dot in front, and the location itself may begin with one.
  if (name.front() == '.') name.front() = '_';
  return name;
}

// Writes the length as eight bytes, lowest first, and then the field, so that a reader knows where
// it ends. A size of 300 gives 2C 01 and six zero bytes, on a machine of either byte order.
void AppendField(core::Bytes& bundle, core::ByteView field) {
  const std::uint64_t size = field.size();
  for (std::size_t i = 0; i < sizeof size; ++i) {
    bundle.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  }
  bundle.insert(bundle.end(), field.begin(), field.end());
}

bool Holds(const fs::path& file, core::ByteView bytes) {
  return fs::is_regular_file(file) && std::ranges::equal(core::ReadFile(file), bytes);
}

// Undoes the layout of SignManifest: the signature stands before the first line break and the body
// after it. Comparisons with an earlier release thus see the body alone.
std::string_view BodyOf(std::string_view manifestFile) {
  return core::SplitOnce(manifestFile, '\n').second;
}

// None for a body that cannot be read: whatever it holds, it is not what could be packed now.
std::optional<packages::Manifest> ManifestOf(const std::string& body) {
  try {
    return packages::Manifest::Parse(body);
  } catch (const core::FormatError&) {
    return std::nullopt;
  }
}

std::string Quoted(const std::string& location) { return core::WriteJson(core::Json(location)); }

void ExpectLocation(const std::string& location) {
  // A location passes only if it comes back from UTF-16 unchanged. This goes first because the
  // next message writes the location as JSON, which is made of UTF-8.
  if (core::ToUtf8(core::ToUtf16(location)) != location) {
    throw core::ArgumentError(core::Format("The location {0} is not UTF-8", location));
  }
  if (!packages::IsValidAssetPath(location)) {
    throw core::ArgumentError(core::Format(
        "The location {0} must be a relative path of at most {1} bytes, without a backslash, and "
        "of segments that are neither empty nor \".\" or \"..\"",
        core::WriteJson(core::Json(location)), packages::kMaxAssetPathLength));
  }
}

// Edits that turn one text into the other, with a change of case as half an edit.
std::size_t Distance(std::string_view a, std::string_view b) {
  // Both copies are indexed by positions in the originals, so ToLower must keep every byte in its
  // place.
  const std::string lowerA = core::ToLower(a);
  const std::string lowerB = core::ToLower(b);
  // One row serves the whole table: before its update row[j] belongs to the previous character of
  // a, and diagonal keeps the old row[j - 1]. From "A" to "a" the row starts as 0, 2 and ends as
  // 2, 1, the 1 being the change of case.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = 2 * j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = 2 * i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const char x = a[i - 1];
      const char y = b[j - 1];
      const std::size_t change = x == y ? 0 : lowerA[i - 1] == lowerB[j - 1] ? 1 : 2;
      const std::size_t next = std::min({row[j] + 2, row[j - 1] + 2, diagonal + change});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[b.size()];
}

// The folder of the locations, with its ending "/", whose path is nearest to the text.
std::optional<std::string> NearestFolder(std::string_view text,
                                         const std::set<std::string>& locations) {
  std::set<std::string> folders;
  for (const std::string& location : locations) {
    for (std::size_t end = location.find('/'); end != std::string::npos;
         end = location.find('/', end + 1)) {
      // Takes in each folder on the way: "a/b/c.txt" gives "a/" and "a/b/". Locations without a
      // slash give none, and the result may then be empty.
      folders.insert(location.substr(0, end + 1));
    }
  }
  std::optional<std::string> nearest;
  std::size_t nearestDistance = 0;
  for (const std::string& folder : folders) {
    const std::size_t distance = Distance(text, folder);
    // On a tie the folder that sorts first stays.
    if (nearest && distance >= nearestDistance) continue;
    nearest = folder;
    nearestDistance = distance;
  }
  return nearest;
}

}  // namespace

// The files folder is derived from _release, not from the parameter, which has been moved from by
// then. This relies on _release being declared before _filesFolder.
ReleaseWriter::ReleaseWriter(Release release, Target target, const fs::path& folder)
    : _release(std::move(release)),
      _target(target),
      _folder(folder),
      _filesFolder(target == Target::Host ? folder : ShippedFolder(folder, _release.package)) {
  ExpectName("package name", _release.package);
  ExpectName("version", _release.version);
  for (const auto& [prefix, tags] : _release.tags) {
    for (const std::string& tag : tags) ExpectName("tag", tag);
  }

  const fs::path earlier =
      _filesFolder / packages::ManifestFileName(_release.package, _release.version);
  if (!fs::exists(earlier)) return;
  const core::Bytes file = core::ReadFile(earlier);
  // The body is copied into a string of its own, since the view points into the local file buffer.
  // If the parse below fails, _earlierBody is set and _earlier is not, which Add and
  // DifferenceFromEarlier take as an unreadable manifest.
  _earlierBody = BodyOf(core::AsText(file));
  if (std::optional<packages::Manifest> manifest = ManifestOf(*_earlierBody)) {
    _earlier.emplace(*std::move(manifest));
  }
}

const BundleInfo& ReleaseWriter::Add(const std::string& location, core::ByteView bytes) {
  ExpectLocation(location);
  core::Bytes file = core::ToBytes(packages::AssetBundle::kMagic);
  AppendField(file, core::AsBytes(location));
  AppendField(file, bytes);

  // The content hashes are taken here, before Scramble changes the buffer in place; sha256 and crc
  // below describe the bytes as stored. Moving Scramble would change what each pair stands for.
  BundleInfo bundle{.name = BundleNameOf(location),
                    .size = std::ssize(file),
                    .contentSha256 = codec::Sha256(file),
                    .contentCrc = codec::Crc32(file),
                    .tags = TagsOf(location),
                    .assets = {location}};
  BundleXORStream::Scramble(file, 0, bundle.name);
  bundle.sha256 = codec::Sha256(file);
  bundle.crc = codec::Crc32(file);
  bundle.fileName = packages::BundleFileName(bundle.sha256, bundle.name);
  if (_earlierBody && !_earlier) RefuseReusedVersion("a manifest that cannot be read");
  if (_earlier) {
    const BundleInfo* earlier = _earlier->BundleOf(location);
    // RefuseReusedVersion does not return, so earlier is not null below.
    if (!earlier) RefuseReusedVersion("this release adds " + Quoted(location));
    // The file name is derived from the hash of the stored bytes, so comparing names compares
    // contents. Changed tags do not show here; Finish finds them in the body.
    if (earlier->fileName != bundle.fileName) {
      RefuseReusedVersion(Quoted(location) + " has other bytes");
    }
  }

  // A bundle of an earlier release is left alone: a client may be fetching it.
  const fs::path path = _filesFolder / bundle.fileName;
  if (Includes(bundle) && !Holds(path, file)) core::WriteFile(path, file);
  // The reference points into _bundles, and a later Add may move the elements and leave it
  // dangling.
  return _bundles.emplace_back(std::move(bundle));
}

std::size_t ReleaseWriter::AddFolder(const fs::path& assets) {
  const auto [locations, hidden] = FindAssets(assets);
  if (locations.empty()) {
    throw core::ArgumentError(core::Format("{0} holds no files that are not hidden", assets));
  }
  ExpectEachTagMatches(locations);
  ExpectLaunchable(_release.package, locations,
                   [this](const std::string& location) { return TagsOf(location); });
  ExpectLoadableCode(_release.package, assets);
  // Add checks each location again, but checking them all first means that a bad one stops the
  // release before any bundle is written.
  std::ranges::for_each(locations, ExpectLocation);
  if (locations.size() > packages::Manifest::kMaxBundles) {
    throw core::ArgumentError(core::Format("{0} holds more than the {1} assets of one release",
                                           assets, packages::Manifest::kMaxBundles));
  }
  // The set yields the locations in sorted order, not in that of the file system, which keeps the
  // manifest's body the same from run to run.
  for (const std::string& location : locations) Add(location, core::ReadFile(assets / location));
  return hidden;
}

void ReleaseWriter::Finish(core::ByteView privateKey) {
  const std::string manifestName = packages::ManifestFileName(_release.package, _release.version);
  const std::string versionName = packages::VersionFileName(_release.package);
  // The body is parsed just below for its exceptions alone, before either file is replaced.
  const std::string body = ManifestBody();
  (void)packages::Manifest::Parse(body);
  // Compares byte for byte, so this also catches changed tags, missing assets and another order of
  // bundles.
  if (_earlierBody && *_earlierBody != body) RefuseReusedVersion(DifferenceFromEarlier());
  core::ReplaceFile(_filesFolder / manifestName, SignManifest(body, privateKey));
  core::ReplaceFile(_filesFolder / versionName, core::AsBytes(_release.version));
  if (_target == Target::Host) return;

  std::vector<BundleInfo> shipped = _bundles;
  // The application's list must name only bundles whose files Add wrote, so it uses the same test.
  std::erase_if(shipped, [&](const BundleInfo& bundle) { return !Includes(bundle); });
  ListShippedBundles(_folder, _release.package, shipped);
  StorePublicKey(_folder, codec::ed25519::PublicKeyOf(privateKey));

  // The clean-up comes last, once the new files and the application's list are in place. Whatever
  // is not named here goes, including bundles of the package's earlier shipped version.
  std::set<std::string> current = {manifestName, versionName};
  for (const BundleInfo& bundle : shipped) current.insert(bundle.fileName);
  for (const fs::directory_entry& entry : fs::directory_iterator(_filesFolder)) {
    if (!current.contains(entry.path().filename())) core::Remove(entry.path());
  }
}

std::vector<std::string> ReleaseWriter::TagsOf(const std::string& location) const {
  std::vector<std::string> tags = {std::string(FrameWork::AssetConfig::CoreAssetTag)};
  // In the map's order, a longer match comes after a shorter.
  for (const auto& [prefix, given] : _release.tags) {
    // A match replaces the tags and does not add to them. With "ui/" tagged A and "ui/hud/" tagged
    // B, "ui/hud/x.png" gets A, then B alone.
    if (location.starts_with(prefix)) tags = given;
  }
  return tags;
}

void ReleaseWriter::ExpectEachTagMatches(const std::set<std::string>& locations) const {
  for (const auto& [prefix, tags] : _release.tags) {
    // In sorted order the locations that begin with the prefix stand together, starting at
    // lower_bound, so one look is enough. Among "a.txt" and "ui/x.png", the prefix "UI/" lands on
    // "a.txt" and is refused, with "ui/" as the nearest folder at distance 2.
    const auto match = locations.lower_bound(prefix);
    if (match != locations.end() && match->starts_with(prefix)) continue;
    const std::optional<std::string> nearest = NearestFolder(prefix, locations);
    throw core::ArgumentError(core::Format(
        "The --tag prefix {0} matches no asset: no location under --assets begins with it{1}. Give "
        "a prefix of the locations to tag {2}",
        Quoted(prefix), nearest ? "; the nearest folder is " + Quoted(*nearest) : "",
        core::Join(tags, " and ")));
  }
}

// A client never looks for other bundles among the shipped ones.
bool ReleaseWriter::Includes(const BundleInfo& bundle) const {
  return _target == Target::Host || GameQueryServices::IsBuildinBundleTagMatched(bundle.tags);
}

// Bundles appear in the order of the Add calls, so packing a version again needs the same order.
// The file name is left out, as it follows from sha256 and name.
std::string ReleaseWriter::ManifestBody() const {
  core::Json bundles = core::Json::array();
  for (const BundleInfo& bundle : _bundles) {
    bundles.push_back({{"name", bundle.name},
                       {"size", bundle.size},
                       {"sha256", bundle.sha256},
                       {"crc", bundle.crc},
                       {"contentSha256", bundle.contentSha256},
                       {"contentCrc", bundle.contentCrc},
                       {"tags", bundle.tags},
                       {"assets", bundle.assets}});
  }
  return core::WriteJson({{"format", packages::Manifest::kFormat},
                          {"package", _release.package},
                          {"version", _release.version},
                          {"bundles", std::move(bundles)}});
}

std::string ReleaseWriter::DifferenceFromEarlier() const {
  if (!_earlier) return "a manifest that cannot be read";
  // The keys are views into strings of _bundles, which does not change during this call.
  std::map<std::string_view, const BundleInfo*> bundleOf;
  for (const BundleInfo& bundle : _bundles) {
    for (const std::string& location : bundle.assets) bundleOf.emplace(location, &bundle);
  }
  for (const BundleInfo& earlier : _earlier->bundles()) {
    for (const std::string& location : earlier.assets) {
      const auto found = bundleOf.find(location);
      if (found == bundleOf.end()) return "this release lacks " + Quoted(location);
      if (found->second->tags != earlier.tags) {
        return core::Format("{0} is tagged {1}, not {2}", Quoted(location),
                            core::Join(found->second->tags, " and "),
                            core::Join(earlier.tags, " and "));
      }
    }
  }
  // Reached when each earlier asset is still there with its tags, for instance when the same
  // bundles were added in another order.
  return "a manifest that differs in its form";
}

void ReleaseWriter::RefuseReusedVersion(const std::string& difference) const {
  throw core::ArgumentError(
      core::Format("{0} holds version {1} of {2} already, with other content ({3}): give this "
                   "release a new version",
                   _filesFolder, _release.version, _release.package, difference));
}

AssetFiles FindAssets(const fs::path& assets) {
  AssetFiles files;
  for (auto entry = fs::recursive_directory_iterator(
           assets, fs::directory_options::follow_directory_symlink);
       entry != fs::recursive_directory_iterator(); ++entry) {
    // Works on the path's text without resolving links, so files in a linked folder are located by
    // the link's name.
    const fs::path relative = entry->path().lexically_relative(assets);
    const bool hidden = std::ranges::any_of(
        relative, [](const fs::path& name) { return name.native().starts_with('.'); });
    // Folders count neither as assets nor as hidden, but hidden ones are still walked: a ".git"
    // with two files adds 2 to the count.
    if (entry->is_directory()) continue;
    if (hidden) {
      ++files.hidden;
    } else {
      // The path converts to std::string implicitly, which needs a platform whose native paths are
      // made of char.
      files.locations.insert(relative);
    }
  }
  return files;
}

// The signature covers the exact bytes of the body, so the body must be stored as it was signed,
// without being formatted again.
core::Bytes SignManifest(std::string_view body, core::ByteView privateKey) {
  const core::Bytes signature = codec::ed25519::Sign(core::AsBytes(body), privateKey);
  return core::ToBytes(codec::ToBase64(signature).append("\n").append(body));
}

}  // namespace pack
