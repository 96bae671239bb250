#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.h"

// Strict reading of the members of a reply. Each throws JsonError, which names the member and never
// its value, when the reply is not an object or the member is of another kind.
namespace SDK {

// These three also throw when the member is missing or null.
[[nodiscard]] const core::Json& ReadMember(const core::Json& reply, const std::string& name);
[[nodiscard]] std::string ReadText(const core::Json& reply, const std::string& name);
[[nodiscard]] std::int32_t ReadInteger(const core::Json& reply, const std::string& name);

// Whether the member is there and is not null.
[[nodiscard]] bool HasValue(const core::Json& reply, const std::string& name);
[[nodiscard]] std::optional<std::string> ReadOptionalText(const core::Json& reply,
                                                          const std::string& name);

}  // namespace SDK
