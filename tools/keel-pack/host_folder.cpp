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

bool IsPlatformFolder(const fs::path& folder) {
  fs::path path = fs::absolute(folder).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  const std::vector<fs::path> names(path.begin(), path.end());
  if (names.size() < 3) return false;
  const auto end = names.end();
  return std::ranges::find(kPlatforms, end[-3].string()) != kPlatforms.end() &&
         end[-2] == "vob_publish" && end[-1] == "distribution";
}

}  // namespace

void ExpectHostFolder(const fs::path& folder) {
  if (IsPlatformFolder(folder)) return;
  throw core::ArgumentError(core::Format(
      "{0} is not a folder that clients look in: give --out the platform's folder on the host, "
      "<site>/PC/vob_publish/distribution, with Android, IOS or WebGL in place of PC",
      folder));
}

}  // namespace pack
