#pragma once

#include <concepts>
#include <limits>
#include <type_traits>

class Number {
 public:
  // Shifts a 32-bit or 64-bit integer right with zeros entering at the top. A shift by the full
  // width gives 0; beyond that, and below 0, the count wraps around.
  template <std::signed_integral Integer>
    requires(sizeof(Integer) >= 4)
  [[nodiscard]] static constexpr Integer RightMove(Integer value, int pos) {
    using Bits = std::make_unsigned_t<Integer>;
    if (pos == 0) return value;
    const unsigned rest = (static_cast<unsigned>(pos) - 1) % std::numeric_limits<Bits>::digits;
    return static_cast<Integer>(static_cast<Bits>(value) >> 1 >> rest);
  }
};
