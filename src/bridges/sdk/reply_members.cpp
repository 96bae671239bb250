#include "bridges/sdk/reply_members.h"

#include <nlohmann/json.hpp>

#include "platform/core/format.h"
#include "platform/core/text.h"

namespace SDK {
namespace {

core::JsonError MemberError(const std::string& name, std::string_view fault) {
  return core::JsonError(core::Format("The member \"{0}\" is {1}", name, fault));
}

}  // namespace

const core::Json& ReadMember(const core::Json& reply, const std::string& name) {
  if (!HasValue(reply, name)) throw MemberError(name, "missing");
  return reply[name];
}

std::string ReadText(const core::Json& reply, const std::string& name) {
  const core::Json& member = ReadMember(reply, name);
  if (!member.is_string()) throw MemberError(name, "not a text");
  return member.get<std::string>();
}

std::int32_t ReadInteger(const core::Json& reply, const std::string& name) {
  // By way of its text, which refuses fractions, quotes and numbers that do not fit alike.
  const auto number = core::ParseInteger<std::int32_t>(core::WriteJson(ReadMember(reply, name)));
  if (!number) throw MemberError(name, "not an integer");
  return *number;
}

bool HasValue(const core::Json& reply, const std::string& name) {
  if (!reply.is_object()) throw core::JsonError("A JSON object was expected");
  return reply.contains(name) && !reply[name].is_null();
}

std::optional<std::string> ReadOptionalText(const core::Json& reply, const std::string& name) {
  if (!HasValue(reply, name)) return std::nullopt;
  return ReadText(reply, name);
}

}  // namespace SDK
