#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/delegate.h"
#include "platform/core/error.h"

namespace core {

// Members keep their order. Include <nlohmann/json.hpp> in the source files that look inside.
using Json = nlohmann::ordered_json;

struct JsonError : Error {
  using Error::Error;
};

// Copying and writing a value recurse, so deeper texts are refused.
inline constexpr int kMaxJsonDepth = 64;

// The one way to read JSON. Throws JsonError, whose message never quotes the text: it may hold a
// secret.
[[nodiscard]] Json ParseJson(std::string_view text);

// The same for a long list, which is never held whole: `take` gets each element of the array under
// `listKey` in the top object as soon as the element is complete, and the result keeps that member
// empty. A text of more than `maxValues` values is refused. Throws JsonError, and what `take`
// throws.
[[nodiscard]] Json ParseJsonList(std::string_view text, std::string_view listKey,
                                 std::size_t maxValues, const Delegate<void(const Json&)>& take);

// The one way to write it: on one line, with bytes that are not UTF-8 replaced.
[[nodiscard]] std::string WriteJson(const Json& value);

}  // namespace core
