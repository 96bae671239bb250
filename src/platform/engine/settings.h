#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/json.h"

namespace engine {

// Why an application cannot start with its packaged settings. The message names the file, and the
// setting when one is at fault: "settings.json: packagePublicKey is missing".
struct SettingsError : core::Error {
  using Error::Error;
};

// What differs from one application to the next: the members of the JSON object in the packaged
// data's settings.json. Main thread only.
//
// The host reads the file when it starts, and refuses to start with a SettingsError when the file
// is missing or damaged, or a required setting is missing or bad. An optional setting that is
// absent gives the fallback. So does one of the wrong kind, with an error on the console the first
// time it is read.
class Settings {
 public:
  // Required: the Ed25519 public key that manifests must be signed with, in Base64.
  static constexpr const char* kPublicKey = "packagePublicKey";

  [[nodiscard]] static std::string GetString(const std::string& key, std::string_view fallback);
  [[nodiscard]] static std::int64_t GetInteger(const std::string& key, std::int64_t fallback);
  [[nodiscard]] static std::vector<std::string> GetStrings(const std::string& key,
                                                           std::vector<std::string> fallback);

  // Replaces a setting for this run, as a command line does.
  static void Override(const std::string& key, const core::Json& value);

 private:
  friend class Host;

  // Throws SettingsError, and then keeps the settings that it had.
  static void Load(const std::filesystem::path& file);
};

}  // namespace engine
