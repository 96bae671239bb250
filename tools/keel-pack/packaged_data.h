#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "platform/core/bytes.h"
#include "platform/packages/manifest.h"

// What a shipped copy changes in an application's packaged data. Other packages and other settings
// stay as they are.
namespace pack {

[[nodiscard]] std::filesystem::path ShippedFolder(const std::filesystem::path& app,
                                                  const std::string& package);

// Replaces the package's entries in "BuildinFileManifest".
void ListShippedBundles(const std::filesystem::path& app, const std::string& package,
                        std::span<const packages::BundleInfo> bundles);

// Throws ArgumentError, naming both public keys and how to change the key on purpose, when the
// settings record another valid packagePublicKey: the clients built with them accept nothing that
// is signed with this key. Throws JsonError for settings that are not a JSON object.
void ExpectPublicKey(const std::filesystem::path& app, core::ByteView publicKey);

void StorePublicKey(const std::filesystem::path& app, core::ByteView publicKey);

}  // namespace pack
