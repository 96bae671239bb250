#pragma once

#include <filesystem>

#include "support/temp_folder.h"

// Settings that a host starts with: a public key of the right size, which no release is signed
// with. A test that publishes trusts its own publisher's key.
inline constexpr const char* kStartableSettings =
    R"({"packagePublicKey": "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="})";

// Puts them into the application's packaged data, and gives its folder.
inline const std::filesystem::path& WithSettings(const std::filesystem::path& appFolder) {
  WriteText(appFolder / "settings.json", kStartableSettings);
  return appFolder;
}
