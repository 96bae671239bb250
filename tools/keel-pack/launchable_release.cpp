/*
 * Checks that a release of the default package has what a client needs to start. The code assets
 * and the metadata container are examined separately, because the remedy for a missing one
 * differs, while wrongly tagged ones of both groups go into one list. All the problems found are
 * reported in a single error, so that one run shows everything to mend.
 */
#include "keel-pack/launchable_release.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "launch/config/asset_config.h"
#include "launch/hotfix/native_resource_engine.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace pack {
namespace {

using FrameWork::AssetConfig;
using FrameWork::HotfixLoader;

void Note(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }

struct Shortfall {
  std::string missing;
  // Those that are there, with the tags that keep them from a start.
  std::string notCore;
};

// Sorts each name into missing, not Core, or fine. One Core tag among several is enough, and the
// tags are asked for only when the location exists.
Shortfall ShortfallOf(std::span<const std::string_view> names,
                      const std::set<std::string>& locations, const TagsOfLocation& tagsOf) {
  Shortfall shortfall;
  for (const std::string_view name : names) {
    const std::string location = NativeResourceEngine::GetHotfixAssetPath(name);
    if (!locations.contains(location)) {
      Note(shortfall.missing, location);
      continue;
    }
    const std::vector<std::string> tags = tagsOf(location);
    if (std::ranges::find(tags, AssetConfig::CoreAssetTag) != tags.end()) continue;
    Note(shortfall.notCore, core::Format("{0} as {1}", location, core::Join(tags, " and ")));
  }
  return shortfall;
}

}  // namespace

void ExpectLaunchable(const std::string& package, const std::set<std::string>& locations,
                      const TagsOfLocation& tagsOf) {
  if (package != AssetConfig::DefaultAssetPackage) return;
  static constexpr std::array<std::string_view, 2> kContainer = {HotfixLoader::AotDlls,
                                                                 HotfixLoader::AotElements};
  const Shortfall code = ShortfallOf(kCodeAssets, locations, tagsOf);
  const Shortfall container = ShortfallOf(kContainer, locations, tagsOf);
  std::string notCore = code.notCore;
  if (!container.notCore.empty()) Note(notCore, container.notCore);
  if (code.missing.empty() && container.missing.empty() && notCore.empty()) return;

  // The path of an empty name is the folder with its separator; the last character is cut because
  // the messages add their own slash.
  std::string folder = NativeResourceEngine::GetHotfixAssetPath("");
  folder.pop_back();
  std::vector<std::string> steps;
  if (!code.missing.empty()) {
    steps.push_back(core::Format("lacks {0}: put the game's code there", code.missing));
  }
  if (!container.missing.empty()) {
    steps.push_back(core::Format(
        "lacks {0}: run keel-pack container --out <assets>/{1} with the metadata images",
        container.missing, folder));
  }
  if (!notCore.empty()) {
    steps.push_back(core::Format(
        "tags {0}, not as Core, and only Core assets are shipped and fetched at start: give --tag "
        "prefixes that leave out {1}/",
        notCore, folder));
  }
  // Every step is worded to follow "it", so two of them read "it lacks A: put the game's code
  // there; it tags B as C, not as Core, ...".
  throw core::ArgumentError("No client could launch this release: it " +
                            core::Join(steps, "; it "));
}

}  // namespace pack
