/*
 * Moves self-describing fields, each one a tag byte and then a value. WriteField lets the type
 * held in the variant pick a FieldWriter overload, which fixes both the tag and the writer.
 * ReadObjectWithFieldTag reads the tag byte and picks the matching reader. SkipUnknownField gets
 * its tag from the caller instead and only moves the read position past the value.
 */
#include "foundation/tables/byte_buf.h"

namespace Tarn::Serialization {
namespace {

// The tags 6 to 8, 12 to 16 and 21 are only ever skipped.
enum FieldTag : std::uint8_t {
  kInt = 0,
  kLong = 1,
  kString = 2,
  kBool = 3,
  kByte = 4,
  kShort = 5,
  kFshort = 6,
  kFint = 7,
  kFlong = 8,
  kFloat = 9,
  kDouble = 10,
  kBytes = 11,
  kLastSized = 16,
  kVector2 = 18,
  kVector3 = 19,
  kVector4 = 20,
  kOptionalSized = 21,
};

// The tag is the low five bits of a tagId, so 0x32 gives 0x12, which is kVector2.
constexpr int kTagBits = 0x1F;

struct FieldWriter {
  void operator()(std::int32_t x) const { Tagged(kInt).WriteInt(x); }
  void operator()(std::int64_t x) const { Tagged(kLong).WriteLong(x); }
  void operator()(const std::string& x) const { Tagged(kString).WriteString(x); }
  void operator()(bool x) const { Tagged(kBool).WriteBool(x); }
  void operator()(std::uint8_t x) const { Tagged(kByte).WriteByte(x); }
  void operator()(std::int16_t x) const { Tagged(kShort).WriteShort(x); }
  void operator()(float x) const { Tagged(kFloat).WriteFloat(x); }
  void operator()(double x) const { Tagged(kDouble).WriteDouble(x); }
  void operator()(const core::Bytes& x) const { Tagged(kBytes).WriteBytes(x); }
  void operator()(core::Vector2 x) const { Tagged(kVector2).WriteVector2(x); }
  void operator()(core::Vector3 x) const { Tagged(kVector3).WriteVector3(x); }
  void operator()(core::Vector4 x) const { Tagged(kVector4).WriteVector4(x); }

  // Returns the buffer so that the tag is written before the chained call writes the value.
  [[nodiscard]] ByteBuf& Tagged(FieldTag tag) const {
    buffer.WriteByte(tag);
    return buffer;
  }

  ByteBuf& buffer;
};

// 0 for a field whose width varies.
int FixedWidthOf(int tag) {
  // clang-format off
  switch (tag) {
    case kBool: case kByte: return 1;
    case kFshort: return 2;
    case kFint: case kFloat: return 4;
    case kFlong: case kDouble: case kVector2: return 8;
    case kVector3: return 12;
    case kVector4: return 16;
    // Unknown tags land here too; SkipUnknownField tells them apart afterwards.
    default: return 0;
  }
  // clang-format on
}

}  // namespace

void ByteBuf::FailUnknownObject(const std::string& text) {
  throw SerializationError("unknown object:" + text);
}

void ByteBuf::WriteField(const FieldValue& value) { std::visit(FieldWriter{*this}, value); }

FieldValue ByteBuf::ReadObjectWithFieldTag() {
  // clang-format off
  switch (ReadByte()) {
    case kInt: return ReadInt();
    case kLong: return ReadLong();
    case kString: return ReadString();
    case kBool: return ReadBool();
    case kByte: return ReadByte();
    case kShort: return ReadShort();
    case kFloat: return ReadFloat();
    case kDouble: return ReadDouble();
    case kBytes: return ReadBytes();
    case kVector2: return ReadVector2();
    case kVector3: return ReadVector3();
    case kVector4: return ReadVector4();
    default: throw SerializationError("unknown support field tag");
  }
  // clang-format on
}

void ByteBuf::SkipUnknownField(int tagId) {
  const int tag = tagId & kTagBits;
  // A width of 0 falls through to the branches where the value's own bytes tell its length.
  if (const int width = FixedWidthOf(tag)) {
    Take(width, "a skipped field");
  } else if (tag == kInt) {
    ReadInt();
  } else if (tag == kLong) {
    ReadLong();
  } else if (tag == kShort) {
    ReadShort();
  } else if (tag == kString || (tag >= kBytes && tag <= kLastSized)) {
    // ReadSize runs before Take, so the bytes skipped are those after the size.
    Take(ReadSize(), "a skipped field");
  } else if (tag == kOptionalSized) {
    // The first number only says whether a value follows. The bytes 01 03 and three more are
    // skipped as five bytes, a lone 00 as one.
    if (ReadSize() != 0) Take(ReadSize(), "a skipped field");
  } else {
    Fail("unknown support field tag");
  }
}

}  // namespace Tarn::Serialization
