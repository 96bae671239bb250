#include "launch/packages/game_query_services.h"

#include <algorithm>

#include "launch/packages/streaming_assets_helper.h"

bool GameQueryServices::Query(const std::string& packageName, const std::string& /*bundleName*/,
                              const std::string& fileName, const std::string& fileCRC,
                              std::span<const std::string> tags) {
  return IsBuildinBundleTagMatched(tags) &&
         StreamingAssetsHelper::FileExists(packageName, fileName, fileCRC);
}

bool GameQueryServices::IsBuildinBundleTagMatched(std::span<const std::string> bundleTags) {
  return BuildinBundleTags.empty() ||
         std::ranges::any_of(BuildinBundleTags, [&](const std::string& tag) {
           return !tag.empty() && std::ranges::find(bundleTags, tag) != bundleTags.end();
         });
}
