#pragma once

#include <string>
#include <string_view>

#include "platform/core/bytes.h"

namespace codec {

// Lower-case digits, two for each byte.
[[nodiscard]] std::string ToHex(core::ByteView bytes);

// The standard alphabet, with padding.
[[nodiscard]] std::string ToBase64(core::ByteView bytes);

// Skips white space. Throws FormatError for a text that is not standard Base64.
[[nodiscard]] core::Bytes FromBase64(std::string_view text);

}  // namespace codec
