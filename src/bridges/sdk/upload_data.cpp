#include "bridges/sdk/upload_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/core/type_builder.h"
#include "platform/core/value_json.h"
#include "platform/engine/console.h"

namespace SDK {
namespace {

using core::Value;
using Custom = NySdkManager::UpLoadDataCustom;
using Full = NySdkManager::UpLoadDataFull;
using Serializer = NySdkManager::UploadDataSerializer;
using ObjectPointer = std::shared_ptr<const core::Object>;

constexpr std::string_view kForbiddenEndings[] = {"time", "list", "map", "obj"};
constexpr std::string_view kUnprefixedNames[] = {"role_id", "player_uid", "event_name"};

[[maybe_unused]] const core::Type& kCustomType =
    core::Module::Application().Add(core::TypeBuilder<Custom>("SDK.NySdkManager.UpLoadDataCustom")
                                        .Field("role_id", &Custom::role_id)
                                        .Field("player_uid", &Custom::player_uid)
                                        .Field("server_env", &Custom::server_env));

[[maybe_unused]] const core::Type& kFullType =
    core::Module::Application().Add(core::TypeBuilder<Full>("SDK.NySdkManager.UpLoadDataFull")
                                        .Field("event_name", &Full::event_name)
                                        .Field("event_properties", &Full::event_properties));

}  // namespace

// Where a value lies in the report, as an error names it.
struct Serializer::Path {
  std::string text;
  int depth = 1;

  [[nodiscard]] Path Then(const std::string& step) const {
    if (depth >= core::kMaxJsonDepth) throw core::JsonError("The report is nested too deeply");
    return {text + step, depth + 1};
  }
};

std::string Serializer::SerializeUpLoadDataFull(const UpLoadDataFull& full) {
  Errors errors;
  const Value properties =
      ProcessCustomObject(Value::Of(full.event_properties), {"event_properties"}, errors);
  if (!errors.empty()) {
    engine::Console::LogError("Upload data validation failed:\n" + core::Join(errors, "\n"));
  }
  const Value::Map report = {{"event_name", Value::Of(full.event_name)},
                             {"event_properties", properties}};
  return core::WriteJson(core::ToJson({report}));
}

Value Serializer::ProcessCustomObject(const Value& obj, const Path& path, Errors& errors) {
  if (IsSimpleType(obj)) return obj;

  if (const auto* items = std::get_if<Value::List>(&obj.content)) {
    Value::List list;
    for (const Value& item : *items) {
      const Path itemPath = path.Then(core::Format("[{0}]", list.size()));
      list.push_back(ProcessCustomObject(item, itemPath, errors));
    }
    return {std::move(list)};
  }

  Value::Map map;
  if (const auto* entries = std::get_if<Value::Map>(&obj.content)) {
    for (const auto& [key, item] : *entries) {
      map.emplace_back(key, ProcessCustomObject(item, path.Then("[\"" + key + "\"]"), errors));
    }
  } else {
    const core::Object& object = *std::get<ObjectPointer>(obj.content);
    for (const core::Field* member : core::SerializedMembers(object)) {
      ProcessMember(member->type, member->read(object), member->name, path, map, errors);
    }
  }
  return {std::move(map)};
}

void Serializer::ProcessMember(std::type_index memberType, const Value& memberValue,
                               const std::string& memberName, const Path& parentPath,
                               Value::Map& resultDict, Errors& errors) {
  const Path path = parentPath.Then("." + memberName);
  const std::string lowered = core::ToLower(memberName);
  if (std::ranges::any_of(kForbiddenEndings, [&](auto end) { return lowered.ends_with(end); })) {
    errors.push_back(path.text + ": 字段名不能以 time/list/map/obj 结尾。");
  }
  if (memberType == typeid(std::int32_t) && !memberName.ends_with("_num")) {
    errors.push_back(path.text + ": int 字段必须以 _num 结尾（例如 xxx_num）。");
  }

  const bool keepsName = std::ranges::count(kUnprefixedNames, lowered) != 0;
  // Of two entries with one key, the later is the one that gets written.
  resultDict.emplace_back(keepsName ? memberName : "zqcli_" + memberName,
                          ProcessCustomObject(memberValue, path, errors));
}

bool Serializer::IsSimpleType(const Value& value) {
  return !std::holds_alternative<Value::List>(value.content) &&
         !std::holds_alternative<Value::Map>(value.content) &&
         !std::holds_alternative<ObjectPointer>(value.content);
}

}  // namespace SDK
