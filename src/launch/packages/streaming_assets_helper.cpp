#include "launch/packages/streaming_assets_helper.h"

#include <utility>

#include "launch/packages/game_query_services.h"
#include "platform/core/format.h"
#include "platform/engine/console.h"
#include "platform/engine/resources.h"

namespace {

constexpr std::size_t kExpectedPackages = 10;

}  // namespace

std::unordered_map<std::string, StreamingAssetsHelper::PackageQuery>
    StreamingAssetsHelper::_packages(kExpectedPackages);

void StreamingAssetsHelper::Init() {
  if (std::exchange(_isInit, true)) return;
  try {
    const auto resource = engine::Resources::Load(BuildinFileManifest::kResourceName);
    if (!resource) return;
    const auto manifest = BuildinFileManifest::FromJson(core::AsText(*resource));
    for (const BuildinFileManifest::Element& element : manifest.BuildinFiles) {
      _packages[element.PackageName].Elements.emplace(element.FileName, element);
    }
  } catch (const core::Error& error) {
    engine::Console::LogError(
        core::Format("{0} is ignored: {1}", BuildinFileManifest::kResourceName, error.what()));
  }
}

bool StreamingAssetsHelper::FileExists(const std::string& packageName, const std::string& fileName,
                                       const std::string& fileCRC32) {
  Init();
  const auto package = _packages.find(packageName);
  if (package == _packages.end()) return false;
  const auto element = package->second.Elements.find(fileName);
  if (element == package->second.Elements.end()) return false;
  return !GameQueryServices::CompareFileCRC || element->second.FileCRC32 == fileCRC32;
}
