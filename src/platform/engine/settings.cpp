#include "platform/engine/settings.h"

#include <nlohmann/json.hpp>

#include <set>

#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"

namespace engine {
namespace {

struct State {
  core::Json values = core::Json::object();
  // The settings of the wrong kind that have been reported.
  std::set<std::string, std::less<>> reported;
};

State& TheState() {
  static State state;
  return state;
}

bool IsPublicKey(const core::Json& value) {
  if (!value.is_string()) return false;
  try {
    return codec::FromBase64(value.get_ref<const std::string&>()).size() ==
           codec::ed25519::kKeySize;
  } catch (const core::FormatError&) {
    return false;
  }
}

// Those without which the application cannot work at all.
struct RequiredSetting {
  const char* key;
  const char* description;
  bool (*isValid)(const core::Json& value);
};

constexpr RequiredSetting kRequired[] = {
    {Settings::kPublicKey, "a valid Ed25519 public key", &IsPublicKey},
};

template <class T>
T Get(const std::string& key, T fallback) {
  State& state = TheState();
  const auto found = state.values.find(key);
  if (found == state.values.end()) return fallback;
  try {
    return found->get<T>();
  } catch (const core::Json::type_error& error) {
    if (state.reported.insert(key).second) {
      Console::LogError(core::Format("The setting \"{0}\" is ignored: {1}", key, error.what()));
    }
    return fallback;
  }
}

core::Json Read(const std::filesystem::path& file) {
  const auto refusal = [&](std::string_view problem) {
    return SettingsError(core::Format("{0}: {1}", file.filename().string(), problem),
                         std::current_exception());
  };
  if (std::error_code ignored; !std::filesystem::exists(file, ignored)) {
    throw refusal(core::Format("there is no such file in {0}", file.parent_path().string()));
  }
  core::Bytes bytes;
  try {
    bytes = core::ReadFile(file);
  } catch (const core::IoError& error) {
    throw refusal(core::Format("it cannot be read: {0}", error.what()));
  }
  if (core::Trim(core::AsText(bytes)).empty()) throw refusal("it is empty");
  core::Json values;
  try {
    values = core::ParseJson(core::AsText(bytes));
  } catch (const core::JsonError& error) {
    throw refusal(core::Format("it is not valid JSON: {0}", error.what()));
  }
  if (!values.is_object()) throw refusal("it does not hold a JSON object");

  for (const RequiredSetting& setting : kRequired) {
    const auto found = values.find(setting.key);
    if (found == values.end()) throw refusal(core::Format("{0} is missing", setting.key));
    if (!setting.isValid(*found)) {
      throw refusal(core::Format("{0} is not {1}", setting.key, setting.description));
    }
  }
  return values;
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

void Settings::Override(const std::string& key, const core::Json& value) {
  TheState().values[key] = value;
  TheState().reported.erase(key);
}

void Settings::Load(const std::filesystem::path& file) { TheState() = {.values = Read(file)}; }

}  // namespace engine
