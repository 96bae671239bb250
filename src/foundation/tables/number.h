#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

class Number {
 public:
  // Shifts right with zeros entering at the top. A shift by the full width gives 0; beyond that,
  // and below 0, the count wraps around.
  [[nodiscard]] static constexpr std::int32_t RightMove(std::int32_t value, int pos) {
    return Shift(value, pos);
  }
  [[nodiscard]] static constexpr std::int64_t RightMove(std::int64_t value, int pos) {
    return Shift(value, pos);
  }

 private:
  template <class Integer>
  static constexpr Integer Shift(Integer value, int pos) {
    using Bits = std::make_unsigned_t<Integer>;
    if (pos == 0) return value;
    const unsigned rest = (static_cast<unsigned>(pos) - 1) % std::numeric_limits<Bits>::digits;
    return static_cast<Integer>(static_cast<Bits>(value) >> 1 >> rest);
  }
};
