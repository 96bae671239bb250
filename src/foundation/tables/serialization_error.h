#pragma once

#include "platform/core/error.h"

namespace Tarn::Serialization {

// Binary data is cut short or malformed, or a buffer's indices lie outside its array.
struct SerializationError : core::Error {
  using Error::Error;
};

}  // namespace Tarn::Serialization
