/*
 * Encodes and decodes single values: compact integers, shorts, matrices, texts and byte arrays.
 * Readers look at the first byte with Peek to learn the length and then consume the value through
 * Take, while writers get their room from Extend. TakeSized serves both ReadString and ReadBytes
 * with a view into the buffer's own array.
 */
#include <glm/matrix.hpp>

#include <algorithm>
#include <functional>

#include "foundation/tables/byte_buf.h"

namespace Tarn::Serialization {
namespace {

// Put and Get copy these as they lie in memory.
static_assert(sizeof(core::Vector2) == 8 && sizeof(core::Vector3) == 12 &&
              sizeof(core::Vector4) == 16 && sizeof(core::Matrix4x4) == 64);

int LongLengthOf(std::uint64_t value) {
  // Setting the lowest bit gives 0 a width of one bit, and so one byte.
  const int bits = static_cast<int>(std::bit_width(value | 1));
  if (bits > 56) return 9;
  // Seven bytes could hold 49 bits, but stored files use them for no more than 45.
  return bits > 45 ? 8 : (bits + 6) / 7;
}

}  // namespace

std::uint32_t ByteBuf::ReadUintNearEnd() {
  const int length = compact::LengthFromHead(*Peek(1, "a compact integer"));
  // Decode loads eight bytes whatever the length, and fewer may be left in the array, so the value
  // is copied into a window first.
  std::array<std::uint8_t, compact::kWindow> window{};
  std::copy_n(Take(length, "a compact integer"), length, window.begin());
  return compact::Decode(window.data(), length);
}

void ByteBuf::WriteUlong(std::uint64_t x) {
  const int following = LongLengthOf(x) - 1;
  std::uint8_t* out = Extend(following + 1);
  // Fills from the last byte forward, leaving the top bits of x for the head. 300 is 0x12C: 2C
  // goes last, 1 remains, and the head becomes 81.
  for (int i = following; i > 0; --i, x >>= 8) out[i] = static_cast<std::uint8_t>(x);
  out[0] = static_cast<std::uint8_t>(0xFF00U >> following | x);
}

std::uint64_t ByteBuf::ReadUlong() {
  const int following = std::countl_one(*Peek(1, "a compact integer"));
  const std::uint8_t* in = Take(following + 1, "a compact integer");
  // Strips the leading ones: 81 has one, so the mask is 3F and leaves 1, and 1 << 8 | 2C is 300
  // again. With seven or eight following bytes the head holds no value bits.
  std::uint64_t value = in[0] & 0x7FU >> following;
  for (int i = 1; i <= following; ++i) value = value << 8 | in[i];
  return value;
}

void ByteBuf::WriteShort(std::int16_t x) {
  // This range fits one or two compact bytes. Anything else, negatives included, takes three: -2
  // becomes FF FF FE.
  if (x >= 0 && x < 0x4000) return WriteInt(x);
  WriteRawTag(0xFF, static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x));
}

std::int16_t ByteBuf::ReadShort() {
  const std::uint8_t head = *Peek(1, "a Short");
  // Heads below C0 announce one or two bytes, the lengths that WriteShort leaves to WriteInt.
  if (head < 0xC0) return static_cast<std::int16_t>(ReadUint());
  if (head != 0xFF) {
    Fail(core::Format("A Short cannot begin with the byte {0:X2} at offset {1}", int{head},
                      _readerIndex));
  }
  const std::uint8_t* in = Take(3, "a Short");
  return static_cast<std::int16_t>(in[1] << 8 | in[2]);
}

void ByteBuf::WriteUint_Unsafe(std::uint32_t x) {
  const int length = compact::LengthOf(x);
  // Here the length sits in the trailing ones of the first byte, and the value is little-endian.
  // 300 gives 300 << 2 | 1, which is 0x4B1, stored as B1 04.
  const std::uint64_t pattern = std::uint64_t{x} << length | ((1U << (length - 1)) - 1);
  std::memcpy(Extend(length), &pattern, length);
}

std::uint32_t ByteBuf::ReadUint_Unsafe() {
  // The cap keeps the length at five, so a first byte of FF cannot make the copy overrun the
  // pattern.
  const int length = std::min(std::countr_one(*Peek(1, "a Uint_Unsafe")), 4) + 1;
  std::uint64_t pattern = 0;
  std::memcpy(&pattern, Take(length, "a Uint_Unsafe"), length);
  return static_cast<std::uint32_t>(pattern >> length);
}

// GLM keeps columns together in memory, so transposing first stores the matrix row by row.
void ByteBuf::WriteMatrix4x4(const core::Matrix4x4& x) { Put(glm::transpose(x)); }

core::Matrix4x4 ByteBuf::ReadMatrix4x4() { return glm::transpose(Get<core::Matrix4x4>()); }

core::ByteView ByteBuf::TakeSized() {
  const int size = ReadSize();
  if (size <= 0) return {};
  return {Take(size, "the bytes of a text or a byte array"), static_cast<std::size_t>(size)};
}

std::string ByteBuf::ReadString() {
  const core::ByteView bytes = TakeSized();
  if (StringCacheFinder && !bytes.empty()) return StringCacheFinder(bytes);
  return std::string(core::AsText(bytes));
}

core::Bytes ByteBuf::ReadBytes() {
  const core::ByteView bytes = TakeSized();
  return {bytes.begin(), bytes.end()};
}

// Making room moves or frees the array, so bytes that lie in it are copied before they are written.
bool ByteBuf::Overlaps(core::ByteView bytes) const {
  // std::less orders pointers into unrelated arrays, for which the plain operator promises no
  // result.
  constexpr std::less<const std::uint8_t*> before;
  return !before(bytes.data(), _bytes.data()) && before(bytes.data(), _bytes.data() + Capacity());
}

void ByteBuf::WriteBytes(core::ByteView x) {
  // Comes before WriteSize, which may itself move the array. The copy lies outside the array, so
  // the call recurses once.
  if (Overlaps(x)) return WriteBytes(core::Bytes(x.begin(), x.end()));
  WriteSize(Narrow(std::ssize(x)));
  WriteBytesWithoutSize(x);
}

void ByteBuf::WriteBytesWithoutSize(core::ByteView bs) {
  if (Overlaps(bs)) return WriteBytesWithoutSize(core::Bytes(bs.begin(), bs.end()));
  std::ranges::copy(bs, Extend(Narrow(std::ssize(bs))));
}

void ByteBuf::WriteBytesWithoutSize(core::ByteView bs, int offset, int len) {
  if (offset < 0 || len < 0 || Wide(offset) + Wide(len) > bs.size()) {
    Fail(core::Format("Offset {0} and length {1} lie outside the {2} bytes given", offset, len,
                      bs.size()));
  }
  WriteBytesWithoutSize(bs.subspan(offset, len));
}

}  // namespace Tarn::Serialization
