#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "bridges/sdk/ny_sdk_manager.h"
#include "platform/core/value.h"

namespace SDK {

// The base of a report's payload. A payload class, and every class inside it, tells the reflection
// registry what to write:
//
//   core::Module::Application().Add(
//       core::TypeBuilder<LevelUp, NySdkManager::UpLoadDataCustom>("LevelUp")
//           .Field("level_num", &LevelUp::level_num));
//
// Writing a class that is not registered, or an object that holds itself, throws core::JsonError.
class NySdkManager::UpLoadDataCustom : public core::Object {
 public:
  java::String role_id;
  java::String player_uid;
  java::String server_env;

 protected:
  UpLoadDataCustom() = default;
};

class NySdkManager::UpLoadDataFull : public core::Object {
 public:
  UpLoadDataFull(java::String eventName, std::shared_ptr<const UpLoadDataCustom> eventProperties)
      : event_name(std::move(eventName)), event_properties(std::move(eventProperties)) {}

  java::String event_name;
  std::shared_ptr<const UpLoadDataCustom> event_properties;
};

// Writes a report by the rules of the analytics service: member names get the prefix "zqcli_", must
// not end in "time", "list", "map" or "obj", and end in "_num" for a 32-bit integer.
class NySdkManager::UploadDataSerializer {
 public:
  // Names that break the rules are logged, in one error, and written all the same.
  [[nodiscard]] static std::string SerializeUpLoadDataFull(const UpLoadDataFull& full);

 private:
  using Errors = std::vector<std::string>;
  struct Path;

  static core::Value ProcessCustomObject(const core::Value& obj, const Path& path, Errors& errors);
  static void ProcessMember(std::type_index memberType, const core::Value& memberValue,
                            const std::string& memberName, const Path& parentPath,
                            core::Value::Map& resultDict, Errors& errors);
  static bool IsSimpleType(const core::Value& value);
};

}  // namespace SDK
