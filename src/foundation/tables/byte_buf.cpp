/*
 * Manages the array behind a buffer whose unread bytes lie between two indices. A write that
 * exceeds the capacity known to be unshared reaches MakeRoom, which checks ownership again and
 * then leaves the array as it is, compacts it or moves to a new one. Copying, comparing, hashing
 * and printing go through Unread, which checks the indices against the array first.
 */
#include "foundation/tables/byte_buf.h"

#include <algorithm>
#include <limits>

#include "platform/core/text.h"

namespace Tarn::Serialization {

constinit core::Delegate<std::string(core::ByteView)> ByteBuf::StringCacheFinder;

ByteBuf::ByteBuf(int capacity, Releaser releaser)
    : _bytes(core::Bytes(std::max(capacity, 0))),
      _releaser(std::move(releaser)),
      _unsharedCapacity(Capacity()) {}

void ByteBuf::Replace(const ByteArray& bytes, int beginPos, int endPos) {
  _bytes = bytes;
  // Others may hold this array too, so the next write that needs room must go through MakeRoom and
  // find out.
  _unsharedCapacity = 0;
  _readerIndex = beginPos;
  _writerIndex = endPos;
}

ByteBuf ByteBuf::FromString(std::string_view value) {
  core::Bytes bytes;
  for (const std::string_view part : core::Split(value, ',')) {
    const auto byte = core::ParseInteger<std::uint8_t>(part);
    if (!byte) throw core::FormatError(core::Format("\"{0}\" is no number from 0 to 255", part));
    bytes.push_back(*byte);
  }
  return ByteBuf(std::move(bytes));
}

void ByteBuf::Fail(const std::string& reason) { throw SerializationError(reason); }

void ByteBuf::FailShort(std::string_view what, int size) const {
  if (Wide(_readerIndex) > Wide(_writerIndex) || Wide(_writerIndex) > Wide(Capacity())) {
    throw SerializationError(core::Format(
        "Cannot read {0}: the read index {1} and the write index {2} do not lie in the array of "
        "{3} bytes",
        what, _readerIndex, _writerIndex, Capacity()));
  }
  const std::int64_t remaining = std::int64_t{_writerIndex} - _readerIndex;
  // A negative size shows up as a huge need: -1 is reported as 4294967295 bytes.
  const std::uint64_t needed = Wide(size);
  throw SerializationError(core::Format(
      "Cannot read {0} at offset {1}: it needs {2} byte{3}, and {4} remain", what, _readerIndex,
      needed, needed == 1 ? "" : "s", std::max<std::int64_t>(remaining, 0)));
}

core::ByteView ByteBuf::Unread() const {
  const int size = Size();
  return {Peek(size, "the unread bytes"), static_cast<std::size_t>(size)};
}

void ByteBuf::DiscardReadBytes() {
  if (_bytes.IsShared()) return MoveToNewArray(MIN_CAPACITY, Size());
  const core::ByteView unread = Unread();
  // Source and target can overlap, which memcpy would not allow.
  if (!unread.empty()) std::memmove(_bytes.data(), unread.data(), unread.size());
  // Must come before the read index is reset, since it subtracts it.
  _writerIndex -= _readerIndex;
  _readerIndex = 0;
}

void ByteBuf::MakeRoom(int size) {
  const bool isShared = _bytes.IsShared();
  if (!isShared) {
    // Remembers sole ownership, so that later writes pass Fits without asking again.
    _unsharedCapacity = Capacity();
    if (Fits(size)) return;
  }
  // Throws before any byte moves if the total exceeds an int.
  const int need = Narrow(std::ssize(Unread()) + size);
  // A view's capacity is that of the whole array it looks into, so its copy is sized by its
  // content.
  if (isShared) return MoveToNewArray(MIN_CAPACITY, need);
  // With capacity 16, indices 10 and 14 and 5 more bytes, the need is 9, so moving 4 bytes forward
  // is enough. A need equal to the capacity takes a new array instead.
  if (need < Capacity()) return DiscardReadBytes();
  MoveToNewArray(std::max(Capacity(), MIN_CAPACITY), need);
}

// Doubles in 64 bits, so passing the int range cannot overflow before the cap applies: from 16, a
// need of 40 gives 64.
void ByteBuf::MoveToNewArray(std::int64_t capacity, int need) {
  const core::ByteView unread = Unread();
  while (capacity < need) capacity *= 2;
  core::Bytes grown(std::min<std::int64_t>(capacity, std::numeric_limits<int>::max()));
  std::ranges::copy(unread, grown.begin());
  // Size() is evaluated before Replace resets the indices, and the old array stays alive until the
  // copy is done.
  Replace(std::move(grown), 0, Size());
  _unsharedCapacity = Capacity();
}

void ByteBuf::Swap(ByteBuf& other) noexcept {
  std::swap(_bytes, other._bytes);
  std::swap(_readerIndex, other._readerIndex);
  std::swap(_writerIndex, other._writerIndex);
  std::swap(_releaser, other._releaser);
  std::swap(_unsharedCapacity, other._unsharedCapacity);
}

void ByteBuf::Release() {
  if (_releaser) _releaser(*this);
}

core::Bytes ByteBuf::CopyData() const {
  const core::ByteView unread = Unread();
  return {unread.begin(), unread.end()};
}

bool ByteBuf::Equals(const ByteBuf& other) const {
  return std::ranges::equal(Unread(), other.Unread());
}

bool ByteBuf::Equals(const core::Object* other) const {
  const auto* buffer = dynamic_cast<const ByteBuf*>(other);
  return buffer && Equals(*buffer);
}

int ByteBuf::GetHashCode() const {
  // Unsigned arithmetic wraps without undefined behaviour. Buffers with equal unread bytes hash
  // alike whatever their offsets; a single byte 1 gives 17 * 23 + 1 = 392.
  std::uint32_t hash = 17;
  for (const std::uint8_t byte : Unread()) hash = hash * 23 + byte;
  return static_cast<int>(hash);
}

std::string ByteBuf::ToString() const {
  std::string text;
  for (const std::uint8_t byte : Unread()) {
    if (!text.empty()) text += '.';
    text += core::FormatArg(byte).Text("X2");
  }
  return text;
}

}  // namespace Tarn::Serialization
