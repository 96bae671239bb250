#pragma once

#include <string>
#include <vector>

#include "platform/core/json.h"
#include "platform/core/reflection.h"

namespace core {

// An object becomes its fields and properties under their own names. Throws JsonError for what is
// nested deeper than kMaxJsonDepth, as an object that holds itself is.
[[nodiscard]] Json ToJson(const Value& value);

// The fields of the object's own class, then its properties. Throws JsonError when that class is
// not registered: written as one of its bases, the object would silently lose members.
[[nodiscard]] std::vector<const Field*> SerializedMembers(const Object& object);

}  // namespace core
