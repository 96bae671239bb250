/*
 * Wraps a signed integer, converting to and from it implicitly, so that single bits can be opened,
 * closed, flipped or tested by number.
 */
#pragma once

#include <concepts>
#include <cstdint>

#include "platform/core/error.h"

namespace GameBase::Utility {

// The bits of an integer, by number. A number outside its width throws ArgumentOutOfRangeError.
template <std::signed_integral Integer>
class BitMask {
 public:
  constexpr BitMask(Integer mask = 0) : _mask(mask) {}
  constexpr operator Integer() const { return _mask; }

  constexpr void Open(int bit) { _mask |= Only(bit); }
  constexpr void Close(int bit) { _mask &= ~Only(bit); }
  constexpr void Reverse(int bit) { _mask ^= Only(bit); }
  constexpr void Inverse() { _mask = ~_mask; }
  [[nodiscard]] constexpr bool Test(int bit) const { return (_mask & Only(bit)) != 0; }

 private:
  static constexpr Integer Only(int bit) {
    // The cast folds both bounds into one test: -1 becomes a huge unsigned number and fails as 32
    // does in a BitMask32. It has to precede the shift, which is undefined for such numbers.
    if (static_cast<unsigned>(bit) >= 8 * sizeof(Integer)) throw core::ArgumentOutOfRangeError();
    return Integer{1} << bit;
  }

  Integer _mask;
};

using BitMask32 = BitMask<std::int32_t>;
using BitMask64 = BitMask<std::int64_t>;

}  // namespace GameBase::Utility
