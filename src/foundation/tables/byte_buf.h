#pragma once

#include <bit>
#include <complex>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/tables/byte_array.h"
#include "foundation/tables/compact_integer.h"
#include "foundation/tables/serialization_error.h"
#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/core/format.h"
#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/core/type_name.h"

namespace Tarn::Serialization {

enum class EDeserializeError { OK = 0, NOT_ENOUGH = 1, EXCEED_SIZE = 2 };

// The indices to which LeaveSegment returns.
class SegmentSaveState {
 public:
  SegmentSaveState(int readerIndex, int writerIndex)
      : _readerIndex(readerIndex), _writerIndex(writerIndex) {}

  [[nodiscard]] int ReaderIndex() const { return _readerIndex; }
  [[nodiscard]] int WriterIndex() const { return _writerIndex; }

 private:
  int _readerIndex;
  int _writerIndex;
};

// What a field tag can announce.
using FieldValue =
    std::variant<std::int32_t, std::int64_t, std::string, bool, std::uint8_t, std::int16_t, float,
                 double, core::Bytes, core::Vector2, core::Vector3, core::Vector4>;

// A growable buffer with a read and a write position, in the format of docs/binary-tables.md. One
// thread at a time.
//
// Reading past the write position throws SerializationError, which says what was being read, at
// which offset, and how many bytes were left. The indices may be set to anything, but an access
// that they would lead out of the array throws the same. Any write may move the
// unread bytes to the front, so a position that is kept across a write must be relative to
// ReaderIndex.
//
// Buffers may share an array: views of a segment or a body do, and so does a buffer over an array
// that the caller keeps. A write never changes a shared array; the buffer that writes takes a copy
// of its unread bytes first, and the others keep what they read.
class ByteBuf final : public core::Object {
 public:
  using Releaser = core::Action<ByteBuf&>;

  // Where a segment's content lies in the array.
  struct Segment {
    int startIndex;
    int segmentSize;
  };

  // When set, gives ReadString the text for its bytes. Process-wide and not guarded.
  static core::Delegate<std::string(core::ByteView)> StringCacheFinder;

  ByteBuf() = default;
  explicit ByteBuf(int capacity, Releaser releaser = {});
  // These share the array.
  explicit ByteBuf(const ByteArray& bytes) { Replace(bytes); }
  ByteBuf(const ByteArray& bytes, int readIndex, int writeIndex) {
    Replace(bytes, readIndex, writeIndex);
  }
  [[nodiscard]] static ByteBuf Wrap(const ByteArray& bytes) { return ByteBuf(bytes); }
  void Replace(const ByteArray& bytes) { Replace(bytes, 0, bytes.size()); }
  void Replace(const ByteArray& bytes, int beginPos, int endPos);

  // Copying is Clone. A moved-from buffer is left with the other's array, or with none.
  ByteBuf(ByteBuf&& other) noexcept { Swap(other); }
  ByteBuf& operator=(ByteBuf&& other) noexcept {
    Swap(other);
    return *this;
  }

  // From decimal bytes between commas: "10,255". Throws FormatError.
  [[nodiscard]] static ByteBuf FromString(std::string_view value);

  // Whoever keeps a copy of the array shares it.
  [[nodiscard]] const ByteArray& Bytes() const {
    _unsharedCapacity = 0;
    return _bytes;
  }
  [[nodiscard]] int Capacity() const { return _bytes.size(); }
  [[nodiscard]] int ReaderIndex() const { return _readerIndex; }
  [[nodiscard]] int WriterIndex() const { return _writerIndex; }
  void SetReaderIndex(int index) { _readerIndex = index; }
  void SetWriterIndex(int index) { _writerIndex = index; }
  void AddReadIndex(int add) { _readerIndex = Narrow(std::int64_t{_readerIndex} + add); }
  void AddWriteIndex(int add) { _writerIndex = Narrow(std::int64_t{_writerIndex} + add); }

  [[nodiscard]] int Size() const { return Narrow(std::int64_t{_writerIndex} - _readerIndex); }
  [[nodiscard]] int Remaining() const { return Size(); }
  [[nodiscard]] bool Empty() const { return _writerIndex <= _readerIndex; }
  [[nodiscard]] bool NotEmpty() const { return !Empty(); }
  [[nodiscard]] int NotCompactWritable() const {
    return Narrow(std::int64_t{Capacity()} - _writerIndex);
  }

  void Clear() { _readerIndex = _writerIndex = 0; }
  void DiscardReadBytes();
  void EnsureWrite(int size) {
    if (size > 0 && !Fits(size)) [[unlikely]] {
      MakeRoom(size);
    }
  }
  // Hands the buffer to its releaser, if it has one.
  void Release();

  // These look at the unread bytes only.
  [[nodiscard]] core::Bytes CopyData() const;
  [[nodiscard]] ByteBuf Clone() const { return ByteBuf(CopyData()); }
  [[nodiscard]] bool Equals(const ByteBuf& other) const;
  [[nodiscard]] bool Equals(const core::Object* other) const;
  bool operator==(const ByteBuf& other) const { return Equals(other); }
  [[nodiscard]] int GetHashCode() const;
  // "0A.FF", which FromString does not read.
  [[nodiscard]] std::string ToString() const;

  // Compact integers. A failed read consumes nothing.
  void WriteUint(std::uint32_t x) {
    const int length = compact::LengthOf(x);
    compact::Encode(x, Extend(length), length);
  }
  std::uint32_t ReadUint() {
    if (!Holds(compact::kWindow)) [[unlikely]] {
      return ReadUintNearEnd();
    }
    const std::uint8_t* window = _bytes.data() + _readerIndex;
    const int length = compact::LengthFromHead(*window);
    _readerIndex += length;
    return compact::Decode(window, length);
  }
  void WriteInt(std::int32_t x) { WriteUint(static_cast<std::uint32_t>(x)); }
  std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadUint()); }
  void WriteSize(int x) { WriteInt(x); }
  int ReadSize() { return ReadInt(); }
  void WriteUlong(std::uint64_t x);
  std::uint64_t ReadUlong();
  void WriteLong(std::int64_t x) { WriteUlong(static_cast<std::uint64_t>(x)); }
  std::int64_t ReadLong() { return static_cast<std::int64_t>(ReadUlong()); }
  void WriteShort(std::int16_t x);
  std::int16_t ReadShort();
  // The sign is rotated into bit 0. This is not zig-zag: -1 takes the longest form.
  void WriteSint(std::int32_t x) { WriteUint(std::rotl(static_cast<std::uint32_t>(x), 1)); }
  std::int32_t ReadSint() { return static_cast<std::int32_t>(std::rotr(ReadUint(), 1)); }
  void WriteSlong(std::int64_t x) { WriteUlong(std::rotl(static_cast<std::uint64_t>(x), 1)); }
  std::int64_t ReadSlong() { return static_cast<std::int64_t>(std::rotr(ReadUlong(), 1)); }
  // A little-endian form with the length in its low bits. It is checked like every other.
  void WriteUint_Unsafe(std::uint32_t x);
  std::uint32_t ReadUint_Unsafe();

  // Fixed widths. A failed read consumes nothing.
  void Append(std::uint8_t x) { Put(x); }
  void WriteByte(std::uint8_t x) { Put(x); }
  std::uint8_t ReadByte() { return Get<std::uint8_t>(); }
  [[nodiscard]] bool TryReadByte(std::uint8_t& x) {
    const bool isThere = NotEmpty();
    x = isThere ? ReadByte() : 0;
    return isThere;
  }
  void WriteBool(bool x) { WriteByte(x ? 1 : 0); }
  bool ReadBool() { return ReadByte() != 0; }
  void WriteFshort(std::int16_t x) { Put(x); }
  std::int16_t ReadFshort() { return Get<std::int16_t>(); }
  void WriteFint(std::int32_t x) { Put(x); }
  std::int32_t ReadFint() { return Get<std::int32_t>(); }
  void WriteFint_Safe(std::int32_t x) { WriteFint(x); }
  std::int32_t ReadFint_Safe() { return ReadFint(); }
  void WriteFlong(std::int64_t x) { Put(x); }
  std::int64_t ReadFlong() { return Get<std::int64_t>(); }
  void WriteFloat(float x) { Put(x); }
  float ReadFloat() { return Get<float>(); }
  void WriteDouble(double x) { Put(x); }
  double ReadDouble() { return Get<double>(); }
  void WriteVector2(core::Vector2 x) { Put(x); }
  core::Vector2 ReadVector2() { return Get<core::Vector2>(); }
  void WriteVector3(core::Vector3 x) { Put(x); }
  core::Vector3 ReadVector3() { return Get<core::Vector3>(); }
  void WriteVector4(core::Vector4 x) { Put(x); }
  core::Vector4 ReadVector4() { return Get<core::Vector4>(); }
  void WriteQuaternion(core::Quaternion x) { WriteVector4({x.x, x.y, x.z, x.w}); }
  core::Quaternion ReadQuaternion() {
    const core::Vector4 x = ReadVector4();
    return {x.w, x.x, x.y, x.z};
  }
  // Stored row after row.
  void WriteMatrix4x4(const core::Matrix4x4& x);
  core::Matrix4x4 ReadMatrix4x4();
  void WriteComplex(std::complex<double> x) { Put(std::array{x.real(), x.imag()}); }
  std::complex<double> ReadComplex() {
    const auto [real, imaginary] = Get<std::array<double, 2>>();
    return {real, imaginary};
  }
  void WriteRawTag(std::uint8_t b1) { Put(b1); }
  void WriteRawTag(std::uint8_t b1, std::uint8_t b2) { Put(std::array{b1, b2}); }
  void WriteRawTag(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    Put(std::array{b1, b2, b3});
  }

  // Runs of bytes. What is written may be part of this buffer. A size of 2^31 or more reads as
  // empty, and a failed read has consumed the size.
  void WriteString(std::string_view x) { WriteBytes(core::AsBytes(x)); }
  void WriteString(std::nullopt_t) { WriteSize(0); }
  std::string ReadString();
  void WriteBytes(core::ByteView x);
  core::Bytes ReadBytes();
  void WriteBytesWithoutSize(core::ByteView bs);
  void WriteBytesWithoutSize(core::ByteView bs, int offset, int len);
  void WriteByteBufWithSize(const ByteBuf& o) { WriteBytes(o.Unread()); }
  void WriteByteBufWithoutSize(const ByteBuf& o) { WriteBytesWithoutSize(o.Unread()); }

  // Takes a FieldValue, one of its alternatives, any text, or an optional of these. Everything
  // else, and an empty optional, throws SerializationError.
  template <class T>
  void WriteObjectWithFieldTag(const T& obj);
  FieldValue ReadObjectWithFieldTag();
  void SkipUnknownField(int tagId);

  // A segment is content whose size is filled in afterwards. Pass Begin's result to End.
  [[nodiscard]] int BeginWriteSegment();
  void EndWriteSegment(int oldSize);
  // Reading a segment rearranges it in the array, so it can be read only once.
  Segment ReadSegment();
  // Makes `buf` a view of the content.
  void ReadSegment(ByteBuf& buf);
  // Narrows this buffer to the content until LeaveSegment.
  [[nodiscard]] SegmentSaveState EnterSegment();
  void LeaveSegment(SegmentSaveState saveState);

  // Makes `inplaceTempBody` a view of the size-prefixed body that comes next. Unless the result is
  // OK, neither buffer has changed.
  [[nodiscard]] EDeserializeError TryDeserializeInplaceByteBuf(int maxSize,
                                                               ByteBuf& inplaceTempBody);

 private:
  static constexpr int MIN_CAPACITY = 16;

  [[noreturn]] static void Fail(const std::string& reason);
  [[noreturn]] static void FailUnknownObject(const std::string& text);
  [[noreturn]] void FailShort(std::string_view what, int size) const;

  static int Narrow(std::int64_t value) {
    if (value != static_cast<int>(value)) Fail("A size or an index does not fit in 32 bits");
    return static_cast<int>(value);
  }

  // A negative number becomes one that is larger than any array, and sums cannot overflow.
  static std::uint64_t Wide(int value) { return static_cast<std::uint32_t>(value); }

  [[nodiscard]] bool Holds(int size) const {
    return Wide(_readerIndex) + Wide(size) <= Wide(_writerIndex) &&
           Wide(_writerIndex) <= Wide(Capacity());
  }
  // Also false while the array may be shared, so that a write finds out first.
  [[nodiscard]] bool Fits(int size) const {
    return Wide(_writerIndex) + Wide(size) <= Wide(_unsharedCapacity);
  }

  // Every access to the array is checked by Holds or Fits, most of them through these.
  // `what` names the value for an error, as in "a float".
  [[nodiscard]] const std::uint8_t* Peek(int size, std::string_view what) const {
    if (!Holds(size)) FailShort(what, size);
    return _bytes.data() + _readerIndex;
  }
  const std::uint8_t* Take(int size, std::string_view what) {
    const std::uint8_t* start = Peek(size, what);
    _readerIndex += size;
    return start;
  }
  std::uint8_t* Extend(int size) {
    if (!Fits(size)) [[unlikely]] {
      MakeRoom(size);
    }
    std::uint8_t* start = _bytes.data() + _writerIndex;
    _writerIndex += size;
    return start;
  }
  [[nodiscard]] core::ByteView Unread() const;

  template <class T>
  void Put(const T& x) {
    std::memcpy(Extend(sizeof x), &x, sizeof x);
  }
  template <class T>
  T Get() {
    T x;
    std::memcpy(&x, Take(sizeof x, "a fixed-width value"), sizeof x);
    return x;
  }

  // Compacts or grows the array, or copies it when it is shared.
  void MakeRoom(int size);
  // Puts the unread bytes at the front of an array of `capacity`, doubled until it holds `need`.
  void MoveToNewArray(std::int64_t capacity, int need);
  std::uint32_t ReadUintNearEnd();
  core::ByteView TakeSized();
  [[nodiscard]] bool Overlaps(core::ByteView bytes) const;
  void WriteField(const FieldValue& value);
  void Swap(ByteBuf& other) noexcept;

  ByteArray _bytes;
  int _readerIndex = 0;
  int _writerIndex = 0;
  Releaser _releaser;
  // Capacity() while the array is known to be this buffer's alone, else 0.
  mutable int _unsharedCapacity = 0;
};

template <class T>
void ByteBuf::WriteObjectWithFieldTag(const T& obj) {
  if constexpr (std::same_as<T, std::nullptr_t> || std::same_as<T, std::nullopt_t>) {
    FailUnknownObject({});
  } else if constexpr (std::same_as<T, FieldValue>) {
    WriteField(obj);
  } else if constexpr (std::constructible_from<FieldValue, std::in_place_type_t<T>, const T&>) {
    WriteField(FieldValue(std::in_place_type<T>, obj));
  } else if constexpr (std::convertible_to<const T&, std::string_view>) {
    WriteField(std::string(obj));
  } else if constexpr (requires { obj.has_value(), *obj; }) {
    obj.has_value() ? WriteObjectWithFieldTag(*obj) : FailUnknownObject({});
  } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                       requires { obj.ToString(); }) {
    FailUnknownObject(core::FormatArg(obj).Text());
  } else {
    FailUnknownObject(core::FullTypeName(typeid(obj)));
  }
}

}  // namespace Tarn::Serialization
