#pragma once

#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/net/transport.h"

namespace net {

struct HttpRequestError : core::Error {
  using Error::Error;
};

// What a failed conversion of a response's text says.
inline constexpr std::string_view kIllegalByteSequence =
    "Illegal byte sequence encounted in the input";

// The plain HTTP client: gives the body as UTF-8, converted from the character set that the
// response declares. Throws HttpRequestError for a failed exchange, a status outside 200 to 299
// or a body that cannot be converted, and ArgumentError for a bad header or a time-out that is
// not positive. Main thread only.
tasks::Task<std::string> FetchText(Request request);

}  // namespace net
