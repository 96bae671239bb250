#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/bytes.h"

namespace Tarn::Serialization {

// A shared array of fixed length: copies of a ByteArray are the same bytes, and keep them alive.
class ByteArray {
 public:
  ByteArray() = default;
  // Takes the bytes over; move them in to avoid a copy. Throws SerializationError when there are
  // more than an int can count.
  ByteArray(core::Bytes bytes);

  // There is no move, which would leave a length without its bytes behind.
  ByteArray(const ByteArray&) = default;
  ByteArray& operator=(const ByteArray&) = default;

  [[nodiscard]] std::uint8_t* data() const { return _data.get(); }
  [[nodiscard]] int size() const { return _size; }
  [[nodiscard]] std::span<std::uint8_t> span() const {
    return {data(), static_cast<std::size_t>(_size)};
  }
  // Another ByteArray holds the same bytes.
  [[nodiscard]] bool IsShared() const { return _data.use_count() > 1; }

 private:
  std::shared_ptr<std::uint8_t> _data;
  int _size = 0;
};

}  // namespace Tarn::Serialization
