#include "platform/engine/settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/engine/console.h"

namespace engine {
namespace {

core::Json& Values() {
  static core::Json values = core::Json::object();
  return values;
}

template <class T>
T Get(const std::string& key, T fallback) {
  const auto found = Values().find(key);
  if (found == Values().end()) return fallback;
  try {
    return found->get<T>();
  } catch (const core::Json::type_error& error) {
    Console::LogError(core::Format("The setting \"{0}\" is ignored: {1}", key, error.what()));
    return fallback;
  }
}

}  // namespace

std::string Settings::GetString(const std::string& key, std::string_view fallback) {
  return Get(key, std::string(fallback));
}

std::int64_t Settings::GetInteger(const std::string& key, std::int64_t fallback) {
  return Get(key, fallback);
}

std::vector<std::string> Settings::GetStrings(const std::string& key,
                                              std::vector<std::string> fallback) {
  return Get(key, std::move(fallback));
}

void Settings::Override(const std::string& key, const core::Json& value) { Values()[key] = value; }

void Settings::Load(const std::filesystem::path& file) {
  if (std::error_code ignored; !std::filesystem::exists(file, ignored)) return;
  try {
    core::Json values = core::ParseJson(core::AsText(core::ReadFile(file)));
    if (!values.is_object()) throw core::JsonError("It is not a JSON object");
    Values() = std::move(values);
  } catch (const core::Error& error) {
    Console::LogError(core::Format("The settings in {0} are ignored: {1}", file, error.what()));
  }
}

}  // namespace engine
