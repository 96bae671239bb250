/*
 * Reads and updates the files in an application's packaged data that concern its shipped release:
 * the list of built-in bundles and the settings with the public key. Both updates read the
 * existing file, change only their own part and replace the whole, so what other packages or
 * settings put there is carried over. A missing file counts as empty, while one that cannot be
 * parsed is an error that names it.
 */
#include "keel-pack/packaged_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "keel-pack/key_file.h"
#include "launch/packages/buildin_file_manifest.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/json.h"
#include "platform/engine/application.h"
#include "platform/packages/file_names.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// Only JSON errors are given the file's name here; others pass through unchanged.
template <class Value>
Value ReadIfPresent(const fs::path& file, Value (*parse)(std::string_view), Value otherwise) {
  if (!fs::exists(file)) return otherwise;
  try {
    return parse(core::AsText(core::ReadFile(file)));
  } catch (const core::JsonError& error) {
    throw core::JsonError(core::Format("{0}: {1}", file, error.what()));
  }
}

core::Json ReadSettings(const fs::path& file) {
  core::Json settings = ReadIfPresent(file, core::ParseJson, core::Json::object());
  // The callers look up and set members by name, which needs an object; a file with an array, say,
  // ends here.
  if (!settings.is_object()) throw core::JsonError(core::Format("{0} is not a JSON object", file));
  return settings;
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
  // Dropping the package's old entries first keeps a repeated run from listing bundles twice and
  // removes those no longer shipped. With A:x and B:y listed, shipping A with z leaves B:y and
  // A:z.
  std::erase_if(list.BuildinFiles, [&](const auto& entry) { return entry.PackageName == package; });
  for (const packages::BundleInfo& bundle : bundles) {
    list.BuildinFiles.push_back({package, bundle.fileName, bundle.CrcText()});
  }
  core::ReplaceFile(file, core::AsBytes(list.ToJson()));
}

// A recorded text that is no key at all is replaced: no client starts with it.
void ExpectPublicKey(const fs::path& app, core::ByteView publicKey) {
  const fs::path file = app / "settings.json";
  const core::Json settings = ReadSettings(file);
  const auto recorded = settings.find(packages::kPublicKeySetting);
  // No recorded key, or one that is not a string, means nothing to contradict.
  if (recorded == settings.end() || !recorded->is_string()) return;
  const std::optional<core::Bytes> key = KeyFromBase64(recorded->get<std::string>());
  // Compares the decoded bytes, not the Base64 text.
  if (!key || std::ranges::equal(*key, publicKey)) return;
  throw core::ArgumentError(core::Format(
      "{0} records the {1} {2}, and the public key of --key is {3}: the clients built with {0} "
      "would refuse every release signed with --key. Give --key the private key of {2}; to change "
      "the key on purpose, remove {1} from {0} first, and publish this build's releases in a host "
      "folder of their own",
      file, packages::kPublicKeySetting, codec::ToBase64(*key), codec::ToBase64(publicKey)));
}

// Overwrites a different key without complaint; ExpectPublicKey is what refuses that, so it
// belongs before this call.
void StorePublicKey(const fs::path& app, core::ByteView publicKey) {
  const fs::path file = app / "settings.json";
  // Looking up an absent key below adds it as null, which does not equal the text, so a new file
  // is written in that case as well.
  core::Json settings = ReadSettings(file);
  const std::string key = codec::ToBase64(publicKey);
  // A file that has the key keeps its layout.
  if (settings[packages::kPublicKeySetting] == key) return;
  settings[packages::kPublicKeySetting] = key;
  core::ReplaceFile(file, core::AsBytes(core::WriteJson(settings)));
}

}  // namespace pack
