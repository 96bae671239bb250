#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "launch/hotfix/hotfix_loader.h"

namespace pack {

// The code assets, in the order in which a client loads them.
inline constexpr std::array<std::string_view, 4> kCodeAssets = {
    FrameWork::HotfixLoader::ProtoDlls, FrameWork::HotfixLoader::ConfigDlls,
    FrameWork::HotfixLoader::BattleDlls, FrameWork::HotfixLoader::GameDlls};

// The tags of an asset, by its location.
using TagsOfLocation = std::function<std::vector<std::string>(const std::string&)>;

// Refuses a release of the package that clients load their code from when it lacks one of the code
// assets or the metadata container, which every client would need in order to start the game, or
// tags one of them otherwise than Core: only Core assets are shipped and fetched at start. Releases
// of other packages hold no code and pass. Throws ArgumentError with what is wrong and how to mend
// it.
void ExpectLaunchable(const std::string& package, const std::set<std::string>& locations,
                      const TagsOfLocation& tagsOf);

}  // namespace pack
