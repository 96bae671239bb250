/*
 * Two opposite checks on an output folder, both made before anything is written there by judging
 * the names in its path. Each first makes the path absolute and normal, then compares its last
 * three names with the layout of a platform's folder. One check requires that match for the folder
 * itself; the other refuses it for the folder and for each folder above it.
 */
#include "keel-pack/host_folder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/format.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kPlatforms = {"PC", "Android", "IOS", "WebGL"};

// A trailing slash leaves an empty last name after normalizing, so
// "<site>/PC/vob_publish/distribution/" would not match; taking the parent drops it.
fs::path Normal(const fs::path& folder) {
  fs::path path = fs::absolute(folder).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  return path;
}

bool IsPlatformFolder(const fs::path& path) {
  const std::vector<fs::path> names(path.begin(), path.end());
  if (names.size() < 3) return false;
  const auto end = names.end();
  return std::ranges::find(kPlatforms, end[-3].string()) != kPlatforms.end() &&
         end[-2] == "vob_publish" && end[-1] == "distribution";
}

}  // namespace

void ExpectHostFolder(const fs::path& folder) {
  if (IsPlatformFolder(Normal(folder))) return;
  throw core::ArgumentError(core::Format(
      "{0} is not a folder that clients look in: give --out the platform's folder on the host, "
      "<site>/PC/vob_publish/distribution, with Android, IOS or WebGL in place of PC",
      folder));
}

void ExpectOutsideHostFolders(const fs::path& folder) {
  // Climbs to the root: for /srv/PC/vob_publish/distribution/v1 the second round matches.
  for (fs::path path = Normal(folder); path.has_relative_path(); path = path.parent_path()) {
    if (!IsPlatformFolder(path)) continue;
    throw core::ArgumentError(core::Format(
        "{0} is in a host's folder, {1}, where whatever lies is public: give --out the "
        "application's packaged data, and publish to the host's folder with package",
        folder, path));
  }
}

}  // namespace pack
