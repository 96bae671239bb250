/*
 * Moves the bytes into a shared container, after checking that their count fits an int.
 */
#include "foundation/tables/byte_array.h"

#include <utility>

#include "foundation/tables/serialization_error.h"

namespace Tarn::Serialization {

ByteArray::ByteArray(core::Bytes bytes) {
  if (!std::in_range<int>(bytes.size())) {
    throw SerializationError("An array of 2 GiB or more does not fit in a buffer");
  }
  const auto owner = std::make_shared<core::Bytes>(std::move(bytes));
  // Points at the bytes but shares ownership of the whole container.
  _data = {owner, owner->data()};
  _size = static_cast<int>(owner->size());
}

}  // namespace Tarn::Serialization
