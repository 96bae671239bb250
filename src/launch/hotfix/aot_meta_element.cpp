#include "launch/hotfix/aot_meta_element.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "platform/core/format.h"
#include "platform/core/json.h"

namespace {

[[noreturn]] void ThrowWrongKind(std::string_view key, std::string_view expected) {
  throw core::JsonError(core::Format("\"{0}\" of the metadata index must be {1}", key, expected));
}

std::string ReadText(const core::Json& entry, const char* key) {
  const core::Json value = entry.value(key, core::Json());
  if (value.is_null()) return {};
  if (!value.is_string()) ThrowWrongKind(key, "a text");
  return value.get<std::string>();
}

std::int32_t ReadInteger(const core::Json& entry, const char* key) {
  const core::Json value = entry.value(key, core::Json(0));
  const bool fits =
      value.is_number_unsigned()
          ? std::in_range<std::int32_t>(value.get<std::uint64_t>())
          : value.is_number_integer() && std::in_range<std::int32_t>(value.get<std::int64_t>());
  if (!fits) ThrowWrongKind(key, "a 32-bit integer");
  return value.get<std::int32_t>();
}

}  // namespace

AotMetaElement AotMetaElement::FromJson(std::string_view text) {
  const core::Json root = core::ParseJson(text);
  const auto entries = root.find("aotElement");
  if (entries == root.end() || !entries->is_array()) ThrowWrongKind("aotElement", "an array");

  AotMetaElement index;
  for (const core::Json& entry : *entries) {
    if (!entry.is_object()) ThrowWrongKind("aotElement", "an array of objects");
    std::string dllName = ReadText(entry, "dllName");
    index.aotElement.push_back(
        {std::move(dllName), ReadInteger(entry, "offset"), ReadInteger(entry, "size")});
  }
  return index;
}

std::string AotMetaElement::ToJson() const {
  core::Json entries = core::Json::array();
  for (const AotDllInfo& info : aotElement) {
    entries.push_back({{"dllName", info.dllName}, {"offset", info.offset}, {"size", info.size}});
  }
  return core::WriteJson({{"aotElement", entries}});
}
