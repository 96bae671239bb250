#include "keel-pack/launchable_release.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "launch/config/asset_config.h"
#include "launch/hotfix/hotfix_loader.h"
#include "launch/hotfix/native_resource_engine.h"
#include "platform/core/error.h"
#include "platform/core/format.h"

namespace pack {
namespace {

using FrameWork::HotfixLoader;

std::string Missing(const std::set<std::string>& locations,
                    std::span<const std::string_view> names) {
  std::string missing;
  for (const std::string_view name : names) {
    const std::string location = NativeResourceEngine::GetHotfixAssetPath(name);
    if (locations.contains(location)) continue;
    missing += (missing.empty() ? "" : ", ") + location;
  }
  return missing;
}

}  // namespace

void ExpectLaunchable(const std::string& package, const std::set<std::string>& locations) {
  if (package != FrameWork::AssetConfig::DefaultAssetPackage) return;
  static constexpr std::array<std::string_view, 4> kCode = {
      HotfixLoader::ProtoDlls, HotfixLoader::ConfigDlls, HotfixLoader::BattleDlls,
      HotfixLoader::GameDlls};
  static constexpr std::array<std::string_view, 2> kContainer = {HotfixLoader::AotDlls,
                                                                 HotfixLoader::AotElements};
  const std::string code = Missing(locations, kCode);
  const std::string container = Missing(locations, kContainer);
  if (code.empty() && container.empty()) return;

  std::string folder = NativeResourceEngine::GetHotfixAssetPath("");
  folder.pop_back();
  std::vector<std::string> steps;
  if (!code.empty()) steps.push_back(core::Format("lacks {0}: put the game's code there", code));
  if (!container.empty()) {
    steps.push_back(core::Format(
        "lacks {0}: run keel-pack container --out <assets>/{1} with the metadata images", container,
        folder));
  }
  std::string reason = "No client could launch this release: it " + steps.front();
  if (steps.size() > 1) reason += "; it " + steps.back();
  throw core::ArgumentError(reason);
}

}  // namespace pack
