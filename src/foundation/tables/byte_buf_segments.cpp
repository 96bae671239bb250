/*
 * Writes and reads stretches of bytes that carry their size in front. Writing brackets the content
 * between BeginWriteSegment and EndWriteSegment; reading undoes the displacement in place and
 * yields a range of the array. EnterSegment narrows the buffer to that range until LeaveSegment
 * restores it. TryDeserializeInplaceByteBuf reads a plain size and body instead, and moves the
 * read position only on success.
 */
#include "foundation/tables/byte_buf.h"

// One byte is reserved for a segment's size. A longer size overwrites the first bytes of the
// content, which are stored after the last ones instead, so the content never has to shift.
namespace Tarn::Serialization {
namespace {

constexpr int kMaxSizeLength = 4;

}  // namespace

// The result counts from the read position, so nothing may be read before the matching
// EndWriteSegment. Nested segments end innermost first, since a segment takes in all that was
// written after its start.
int ByteBuf::BeginWriteSegment() {
  const int oldSize = Size();
  Extend(1);
  return oldSize;
}

void ByteBuf::EndWriteSegment(int oldSize) {
  if (oldSize < 0 || oldSize >= Size()) Fail("No segment was begun there");
  const auto size = static_cast<std::uint32_t>(Size() - oldSize - 1);
  const int length = compact::LengthOf(size);
  if (length > kMaxSizeLength) throw SerializationError("exceed max segment size");
  if (!Holds(Size())) FailShort("a segment", Size());

  // Extend can move the array, so the start pointer is computed after it. For 200 bytes of content
  // the size takes two bytes, 80 C8, and the first content byte moves to the end.
  std::uint8_t* displaced = Extend(length - 1);
  std::uint8_t* start = _bytes.data() + _readerIndex + oldSize;
  // Must precede Encode, which overwrites these bytes.
  std::memcpy(displaced, start + 1, length - 1);
  compact::Encode(size, start, length);
}

ByteBuf::Segment ByteBuf::ReadSegment() {
  const int length = compact::LengthFromHead(ReadByte());
  const int startIndex = _readerIndex;
  if (length > kMaxSizeLength) throw SerializationError("exceed max size");
  if (!Holds(length - 1)) FailShort("the size of a segment", length - 1);

  std::uint8_t* content = _bytes.data() + startIndex;
  std::array<std::uint8_t, compact::kWindow> window{};
  std::memcpy(window.data(), content - 1, length);
  const auto size = static_cast<int>(compact::Decode(window.data(), length));
  if (!Holds(length - 1 + size)) throw SerializationError("segment data not enough");

  // Puts the displaced bytes back over the size, so a segment with a longer size cannot be read
  // twice. The ranges overlap if a small size was stored in more bytes than it needs, hence
  // memmove.
  std::memmove(content, content + size, length - 1);
  _readerIndex += length - 1 + size;
  return {startIndex, size};
}

void ByteBuf::ReadSegment(ByteBuf& buf) {
  const auto [start, size] = ReadSegment();
  buf.Replace(Bytes(), start, start + size);
}

SegmentSaveState ByteBuf::EnterSegment() {
  const auto [start, size] = ReadSegment();
  // Taken after ReadSegment, so leaving resumes behind the whole segment however much of it was
  // read.
  const SegmentSaveState saveState(_readerIndex, _writerIndex);
  _readerIndex = start;
  _writerIndex = start + size;
  return saveState;
}

void ByteBuf::LeaveSegment(SegmentSaveState saveState) {
  _readerIndex = saveState.ReaderIndex();
  _writerIndex = saveState.WriterIndex();
}

EDeserializeError ByteBuf::TryDeserializeInplaceByteBuf(int maxSize, ByteBuf& inplaceTempBody) {
  if (Empty()) return EDeserializeError::NOT_ENOUGH;
  const int length = compact::LengthFromHead(*Peek(1, "the size of a body"));
  if (length > kMaxSizeLength) return EDeserializeError::EXCEED_SIZE;
  if (!Holds(length)) return EDeserializeError::NOT_ENOUGH;

  const int size = ReadSize();
  if (size > maxSize || !Holds(size)) {
    // Takes back what ReadSize consumed, so the caller can try again once more bytes have arrived.
    _readerIndex -= length;
    return size > maxSize ? EDeserializeError::EXCEED_SIZE : EDeserializeError::NOT_ENOUGH;
  }
  const int start = _readerIndex;
  _readerIndex += size;
  inplaceTempBody.Replace(Bytes(), start, start + size);
  return EDeserializeError::OK;
}

}  // namespace Tarn::Serialization
