#include "keel-pack/packaged_data.h"

#include <nlohmann/json.hpp>

#include "launch/packages/buildin_file_manifest.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/json.h"
#include "platform/engine/application.h"
#include "platform/packages/file_names.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

template <class Value>
Value ReadIfPresent(const fs::path& file, Value (*parse)(std::string_view), Value otherwise) {
  if (!fs::exists(file)) return otherwise;
  try {
    return parse(core::AsText(core::ReadFile(file)));
  } catch (const core::JsonError& error) {
    throw core::JsonError(core::Format("{0}: {1}", file, error.what()));
  }
}

}  // namespace

fs::path ShippedFolder(const fs::path& app, const std::string& package) {
  const engine::ApplicationInfo info{.dataPath = app};
  return info.streamingAssetsPath() / packages::kPackagesFolder / package;
}

void ListShippedBundles(const fs::path& app, const std::string& package,
                        std::span<const packages::BundleInfo> bundles) {
  const fs::path file = app / "Resources" / BuildinFileManifest::kResourceName;
  BuildinFileManifest list = ReadIfPresent(file, BuildinFileManifest::FromJson, {});
  std::erase_if(list.BuildinFiles, [&](const auto& entry) { return entry.PackageName == package; });
  for (const packages::BundleInfo& bundle : bundles) {
    list.BuildinFiles.push_back({package, bundle.fileName, bundle.CrcText()});
  }
  core::ReplaceFile(file, core::AsBytes(list.ToJson()));
}

void StorePublicKey(const fs::path& app, core::ByteView publicKey) {
  const fs::path file = app / "settings.json";
  core::Json settings = ReadIfPresent(file, core::ParseJson, core::Json::object());
  if (!settings.is_object()) throw core::JsonError(core::Format("{0} is not a JSON object", file));
  const std::string key = codec::ToBase64(publicKey);
  // A file that has the key keeps its layout.
  if (settings[packages::kPublicKeySetting] == key) return;
  settings[packages::kPublicKeySetting] = key;
  core::ReplaceFile(file, core::AsBytes(core::WriteJson(settings)));
}

}  // namespace pack
