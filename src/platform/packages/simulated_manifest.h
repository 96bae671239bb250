#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/packages/manifest.h"

// In the simulated mode a package is the folder LooseAssets/<package> of the packaged data, and its
// manifest a list of the files in there.
namespace packages {

// The build pipeline that packages are made with.
inline constexpr std::string_view kBuildPipeline = "keel-pack";

// Writes the list and returns its path. A failure is logged and gives the empty path. Main thread
// only.
[[nodiscard]] std::filesystem::path BuildSimulatedManifest(std::string_view buildPipeline,
                                                           const std::string& package);

// Throws IoError.
[[nodiscard]] Manifest ReadSimulatedManifest(const std::filesystem::path& path,
                                             const std::string& package);

}  // namespace packages
