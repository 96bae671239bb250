#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.h"

namespace engine {

// What differs from one application to the next: the members of the JSON object in the packaged
// data's settings.json. Main thread only.
//
// A setting that is absent gives the fallback. So does one of the wrong kind, with an error on
// the console.
class Settings {
 public:
  [[nodiscard]] static std::string GetString(const std::string& key, std::string_view fallback);
  [[nodiscard]] static std::int64_t GetInteger(const std::string& key, std::int64_t fallback);
  [[nodiscard]] static std::vector<std::string> GetStrings(const std::string& key,
                                                           std::vector<std::string> fallback);

  // Replaces a setting for this run, as a command line does.
  static void Override(const std::string& key, const core::Json& value);

 private:
  friend class Host;

  static void Load(const std::filesystem::path& file);
};

}  // namespace engine
