/*
 * Writes a Value as JSON by visiting its variant, one Converter for each level. Objects are opened
 * here through the fields that SerializedMembers lists, and the values read from them go back
 * through the same visitor.
 */
#include "platform/core/value_json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>

#include "platform/core/type_name.h"

namespace core {
namespace {

// `depth` counts the containers and objects around the value being written.
struct Converter {
  int depth = 0;

  // Takes bool, the integers, double and text; for the other alternatives the overloads below
  // match as well and win over a template.
  template <class Simple>
  Json operator()(const Simple& value) const {
    return value;
  }

  Json operator()(std::monostate) const { return nullptr; }

  // Widened by way of its shortest text, so that 0.1f is written as 0.1.
  Json operator()(float value) const {
    // Widened directly, 0.1f would appear as 0.10000000149011612.
    std::array<char, 32> text{};
    double widened = value;
    std::from_chars(text.data(), std::to_chars(text.begin(), text.end(), value).ptr, widened);
    return widened;
  }

  Json operator()(const Value::List& list) const {
    Json array = Json::array();
    for (const Value& item : list) array.push_back(Inner(item));
    return array;
  }

  Json operator()(const Value::Map& map) const {
    Json members = Json::object();
    // Should two keys have the same text, the later item replaces the earlier one.
    for (const auto& [key, item] : map) members[key] = Inner(item);
    return members;
  }

  // Needs an object; Value::Of already turns null pointers into nothing.
  Json operator()(const std::shared_ptr<const Object>& object) const {
    Json members = Json::object();
    for (const Field* field : SerializedMembers(*object)) {
      members[field->name] = Inner(field->read(*object));
    }
    return members;
  }

  [[nodiscard]] Json Inner(const Value& value) const {
    // Checked before going down, so a cycle of objects ends in an exception rather than in an
    // exhausted stack.
    if (depth >= kMaxJsonDepth) throw JsonError("The value is nested too deeply");
    return std::visit(Converter{depth + 1}, value.content);
  }
};

}  // namespace

Json ToJson(const Value& value) { return std::visit(Converter(), value.content); }

std::vector<const Field*> SerializedMembers(const Object& object) {
  const Type* type = Type::Of(object);
  if (!type) throw JsonError("The class " + FullTypeName(typeid(object)) + " is not registered");
  std::vector<const Field*> members;
  // Two passes put fields before properties and keep the registered order within each group.
  for (const bool isProperty : {false, true}) {
    for (const Field* field : type->Fields()) {
      if (field->isProperty == isProperty) members.push_back(field);
    }
  }
  return members;
}

}  // namespace core
