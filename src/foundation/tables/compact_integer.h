#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// The compact form of a 32-bit integer: the leading ones of the first byte count the bytes that
// follow, and the value is big-endian. Lengths in real data are too mixed for a branch predictor,
// so nothing here branches. The callers check the bounds.
namespace Tarn::Serialization::compact {

static_assert(std::endian::native == std::endian::little);

// Decode looks at this many bytes, however few belong to the value.
inline constexpr int kWindow = 8;

[[nodiscard]] inline int LengthFromHead(std::uint8_t head) {
  // One hexadecimal digit for each value of the head's upper half.
  return static_cast<int>((0x5433'2222'1111'1111ULL >> (head >> 4 << 2)) & 0xF);
}

[[nodiscard]] inline int LengthOf(std::uint32_t value) {
  // Dividing by 7 as a multiplication, which is exact for up to 32 bits.
  return static_cast<int>((static_cast<unsigned>(std::bit_width(value | 1)) + 6) * 37 >> 8);
}

[[nodiscard]] inline std::uint32_t Decode(const std::uint8_t* window, int length) {
  static constexpr std::array<std::uint32_t, 6> kValueBits{0,        0x7F,       0x3FFF,
                                                           0x1FFFFF, 0x0FFFFFFF, 0xFFFFFFFF};
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, window, kWindow);
  return static_cast<std::uint32_t>(__builtin_bswap64(bytes) >> (64 - 8 * length)) &
         kValueBits[length];
}

// Touches exactly `length` bytes: those that a short form lacks land on the head, which is last.
inline void Encode(std::uint32_t value, std::uint8_t* out, int length) {
  const int last = length - 1;
  out[std::max(last - 3, 0)] = static_cast<std::uint8_t>(value >> 24);
  out[std::max(last - 2, 0)] = static_cast<std::uint8_t>(value >> 16);
  out[std::max(last - 1, 0)] = static_cast<std::uint8_t>(value >> 8);
  out[last] = static_cast<std::uint8_t>(value);
  out[0] = static_cast<std::uint8_t>(0xFF00U >> last | std::uint64_t{value} >> 8 * last);
}

}  // namespace Tarn::Serialization::compact
