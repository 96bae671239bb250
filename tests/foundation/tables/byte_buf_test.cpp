/*
 * Pins the byte format of ByteBuf and the way it manages its array. Values are compared with their
 * stored bytes in both directions, and truncated or hostile-looking input must end in a
 * SerializationError with a known message. Unread bytes lie between the read and the write index;
 * segments and in-place bodies are views into the same array, so the later tests check sharing,
 * growth and moves. A last randomised test runs the operations on arbitrary bytes and indices.
 */
#include "foundation/tables/byte_buf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <numeric>
#include <random>

#include "platform/core/text.h"

namespace Tarn::Serialization {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

// The inverse of ToString, over an array that is no longer than its content.
ByteBuf Hex(std::string_view text) {
  core::Bytes bytes;
  // Empty text means an empty buffer; splitting it would leave a piece with no number in it.
  if (!text.empty()) {
    for (const auto pair : core::Split(text, '.')) {
      bytes.push_back(core::ParseInteger<std::uint8_t>(pair, 16).value());
    }
  }
  // The copy sheds the spare capacity that push_back may have left, so reading past the content
  // leaves the allocation.
  return ByteBuf(core::Bytes(bytes));
}

auto Fails(const char* message) { return ThrowsMessage<SerializationError>(StrEq(message)); }

// Each value is written as its bytes and no others, and is read from them both at the end of the
// data and in the middle. One byte less fails and consumes nothing.
template <class T, class Write>
void ExpectForm(Write write, T (ByteBuf::*read)(),
                std::vector<std::pair<T, std::string>> examples) {
  for (const auto& [value, hex] : examples) {
    SCOPED_TRACE(hex);
    // Both indices start at 1 in an array filled with AA, so a stray write before or behind the
    // value changes a guard byte.
    ByteBuf written(core::Bytes(80, 0xAA), 1, 1);
    (written.*write)(value);
    EXPECT_EQ(written.ToString(), hex);
    EXPECT_EQ(written.Bytes().data()[0], 0xAA);
    EXPECT_THAT(written.Bytes().span().subspan(written.WriterIndex()), testing::Each(0xAA));

    // The tail must not be taken for part of the value; the read index has to stop after the
    // value's own bytes.
    for (const char* tail : {"", ".FF.FF.FF.FF.FF.FF.FF.FF"}) {
      ByteBuf stored = Hex(hex + tail);
      EXPECT_TRUE((stored.*read)() == value);
      EXPECT_EQ(stored.ReaderIndex(), written.Size());
    }

    // Takes away the last byte. For "80.80" the message then says that 2 bytes are needed and 1
    // remains; for a single byte it says 1 and 0, which is why the plural depends on the size.
    written.AddWriteIndex(-1);
    EXPECT_THAT([&] { (written.*read)(); },
                ThrowsMessage<SerializationError>(AllOf(
                    StartsWith("Cannot read "),
                    EndsWith(core::Format(" at offset 1: it needs {0} byte{1}, and {2} remain",
                                          written.Size() + 1, written.Size() == 0 ? "" : "s",
                                          written.Size())))));
    EXPECT_EQ(written.ReaderIndex(), 1);
  }
}

TEST(ByteBuf, CompactIntegersMatchTheStoredBytes) {
  // The leading one bits of the first byte tell how many bytes follow, and the value is stored
  // high byte first. 16383 = 3FFF still fits the 14 bits left by the prefix 10 and gives BF.FF;
  // 16384 needs the prefix 110 and gives C0.40.00.
  ExpectForm(&ByteBuf::WriteUint, &ByteBuf::ReadUint,
             {{0, "00"},
              {127, "7F"},
              {128, "80.80"},
              {16383, "BF.FF"},
              {16384, "C0.40.00"},
              {0x1FFFFF, "DF.FF.FF"},
              {0x200000, "E0.20.00.00"},
              {0xFFFFFFF, "EF.FF.FF.FF"},
              {0x10000000, "F0.10.00.00.00"},
              {0xFEDCBA98, "F0.FE.DC.BA.98"}});
  // Longer prefixes carry on from F0: F7 leaves 3 bits besides 4 bytes, enough for 2^35 - 1. The
  // writer leaves the FC form at 2^45 although that form has room for 49 bits; the examples on
  // either side pin this limit.
  ExpectForm(&ByteBuf::WriteUlong, &ByteBuf::ReadUlong,
             {{0, "00"},
              {128, "80.80"},
              {0x1FFFFF, "DF.FF.FF"},
              {0xFFFFFFF, "EF.FF.FF.FF"},
              {(1ULL << 35) - 1, "F7.FF.FF.FF.FF"},
              {1ULL << 35, "F8.08.00.00.00.00"},
              {(1ULL << 42) - 1, "FB.FF.FF.FF.FF.FF"},
              {1ULL << 42, "FC.04.00.00.00.00.00"},
              {(1ULL << 45) - 1, "FC.1F.FF.FF.FF.FF.FF"},
              {1ULL << 45, "FE.00.20.00.00.00.00.00"},
              {(1ULL << 56) - 1, "FE.FF.FF.FF.FF.FF.FF.FF"},
              {0x0123456789ABCDEF, "FF.01.23.45.67.89.AB.CD.EF"}});
  // The sign bit is rotated to the lowest place: 1 becomes 2 and INT_MIN becomes 1. This is not
  // zigzag coding, since -1 stays all ones and takes five bytes.
  ExpectForm(&ByteBuf::WriteSint, &ByteBuf::ReadSint,
             {{1, "02"}, {-1, "F0.FF.FF.FF.FF"}, {INT_MIN, "01"}, {1 << 30, "F0.80.00.00.00"}});
  ExpectForm(&ByteBuf::WriteSlong, &ByteBuf::ReadSlong,
             {{1, "02"}, {-2, "FF.FF.FF.FF.FF.FF.FF.FF.FD"}, {INT64_MIN, "01"}});
  // Two bytes reach up to 3FFF. Anything above, and any negative number, takes FF and two full
  // bytes.
  ExpectForm(&ByteBuf::WriteShort, &ByteBuf::ReadShort,
             {{127, "7F"}, {0x3FFF, "BF.FF"}, {0x4000, "FF.40.00"}, {-2, "FF.FF.FE"}});
  // Here the length is in the low bits of the first byte and the low byte comes first: 128 is
  // shifted by 2 and marked with 1, which gives 0x0201, stored as 01.02.
  ExpectForm(&ByteBuf::WriteUint_Unsafe, &ByteBuf::ReadUint_Unsafe,
             {{127, "FE"},
              {128, "01.02"},
              {1 << 14, "03.00.02"},
              {1 << 21, "07.00.00.02"},
              {1 << 28, "0F.00.00.00.02"},
              {0xFFFFFFFF, "EF.FF.FF.FF.1F"}});

  // The low bits of an F0 form's first byte are ignored for 32 bits: F5 reads like F0.
  EXPECT_EQ(Hex("F5.00.00.00.07").ReadUint(), 7U);
  // The reader accepts the whole FC form, also above the writer's limit: the low bit of FD is bit
  // 48.
  EXPECT_EQ(Hex("FD.00.00.00.00.00.00").ReadUlong(), 1ULL << 48);
  EXPECT_THAT([] { Hex("C0.00.00").ReadShort(); },
              Fails("A Short cannot begin with the byte C0 at offset 0"));
}

TEST(ByteBuf, FixedWidthsMatchTheStoredBytes) {
  ExpectForm(&ByteBuf::WriteBool, &ByteBuf::ReadBool, {{true, "01"}, {false, "00"}});
  ExpectForm(&ByteBuf::WriteFshort, &ByteBuf::ReadFshort, {{0x0102, "02.01"}});
  ExpectForm(&ByteBuf::WriteFint, &ByteBuf::ReadFint_Safe, {{-2, "FE.FF.FF.FF"}});
  ExpectForm(&ByteBuf::WriteFlong, &ByteBuf::ReadFlong, {{258, "02.01.00.00.00.00.00.00"}});
  // The constructor takes w first, but the bytes hold x, y, z, w: the 2 comes first and the 1
  // last.
  ExpectForm(&ByteBuf::WriteQuaternion, &ByteBuf::ReadQuaternion,
             {{core::Quaternion(1, 2, 0, 0), "00.00.00.40.00.00.00.00.00.00.00.00.00.00.80.3F"}});
  ExpectForm(&ByteBuf::WriteComplex, &ByteBuf::ReadComplex,
             {{{1, -2}, "00.00.00.00.00.00.F0.3F.00.00.00.00.00.00.00.C0"}});

  core::Matrix4x4 matrix(0);
  matrix[1][0] = 12;  // The first row's second column.
  ByteBuf buffer;
  buffer.WriteMatrix4x4(matrix);
  // The matrix is indexed by column but written by row, so the first four floats are the first
  // row. Reading from a clone leaves the buffer's own index at the start for the next check.
  EXPECT_TRUE(buffer.Clone().ReadVector4() == core::Vector4(0, 12, 0, 0));
  EXPECT_TRUE(buffer.ReadMatrix4x4() == matrix);
}

TEST(ByteBuf, TextsAndArraysCarryTheirSize) {
  ByteBuf buffer;
  // Sizes count bytes, not characters: "a中" takes 4. A missing text is stored like an empty one
  // and comes back as "".
  buffer.WriteString("a中");
  buffer.WriteString(std::nullopt);
  buffer.WriteBytes(core::Bytes{7});
  buffer.WriteBytesWithoutSize(core::Bytes{1, 2, 3}, 1, 1);
  EXPECT_EQ(buffer.ToString(), "04.61.E4.B8.AD.00.01.07.02");
  EXPECT_EQ(buffer.ReadString(), "a中");
  EXPECT_EQ(buffer.ReadString(), "");
  EXPECT_EQ(buffer.ReadBytes(), core::Bytes{7});
  EXPECT_THAT([&] { buffer.WriteBytesWithoutSize(core::Bytes{1}, 1, 1); },
              Fails("Offset 1 and length 1 lie outside the 1 bytes given"));

  // The size 80000000 is negative as an int and reads as an empty text, while 7FFFFFFF below is a
  // real size and fails for lack of bytes.
  EXPECT_EQ(Hex("F0.80.00.00.00.61").ReadString(), "");
  ByteBuf cut = Hex("F0.7F.FF.FF.FF.61");
  EXPECT_THAT([&] { cut.ReadBytes(); },
              Fails("Cannot read the bytes of a text or a byte array at offset 5: it needs "
                    "2147483647 bytes, and 1 remain"));
  // The size has been consumed by the time the bytes turn out to be missing.
  EXPECT_EQ(cut.ReaderIndex(), 5);

  // The finder replaces the conversion of a text's bytes, so two bytes give "2". It is not asked
  // for an empty text, or "00" would give "0".
  ByteBuf::StringCacheFinder = [](core::ByteView bytes) { return std::to_string(bytes.size()); };
  EXPECT_EQ(Hex("02.61.62").ReadString(), "2");
  EXPECT_EQ(Hex("00").ReadString(), "");
  // The finder is static and would otherwise serve the tests that follow.
  ByteBuf::StringCacheFinder = nullptr;
}

TEST(ByteBuf, TaggedValuesAreWrittenReadAndSkipped) {
  const std::vector<std::pair<FieldValue, std::string>> examples = {
      {300, "00.81.2C"},
      {std::int64_t{5}, "01.05"},
      {std::string("a"), "02.01.61"},
      {true, "03.01"},
      {std::uint8_t{200}, "04.C8"},
      {std::int16_t{-1}, "05.FF.FF.FF"},
      {1.0F, "09.00.00.80.3F"},
      {2.0, "0A.00.00.00.00.00.00.00.40"},
      {core::Bytes{9}, "0B.01.09"},
      {core::Vector2(0, 2), "12.00.00.00.00.00.00.00.40"},
      {core::Vector3(0, 0, 2), "13.00.00.00.00.00.00.00.00.00.00.00.40"},
      {core::Vector4(2, 0, 0, 0), "14.00.00.00.40.00.00.00.00.00.00.00.00.00.00.00.00"}};
  for (const auto& [value, hex] : examples) {
    ByteBuf buffer;
    // Passes the plain value on, so that the call picks the overload for that type.
    std::visit([&](const auto& plain) { buffer.WriteObjectWithFieldTag(plain); }, value);
    EXPECT_EQ(buffer.ToString(), hex);
    EXPECT_TRUE(Hex(hex).ReadObjectWithFieldTag() == value) << hex;
    // The value was read back from another buffer, so this one is still unread. Bit 20 lies above
    // the type's bits and must not change what is skipped.
    buffer.SkipUnknownField(buffer.ReadByte() | 0x20);
    EXPECT_TRUE(buffer.Empty()) << hex;
  }

  for (const char* hex : {"06.01.02", "07.01.02.03.04", "08.01.02.03.04.05.06.07.08", "0C.01.61",
                          "10.00", "15.00", "15.09.01.61"}) {
    EXPECT_THAT([&] { Hex(hex).ReadObjectWithFieldTag(); }, Fails("unknown support field tag"));
    ByteBuf buffer = Hex(hex);
    buffer.SkipUnknownField(buffer.ReadByte());
    EXPECT_TRUE(buffer.Empty()) << hex;
  }
  const std::pair<const char*, const char*> unskippable[] = {
      {"11.00", "unknown support field tag"},
      {"16.00", "unknown support field tag"},
      {"02.02.61", "Cannot read a skipped field at offset 2"},
      {"0B.F0.FF.FF.FF.FF", "Cannot read a skipped field at offset 6"},
      {"15.01.05", "Cannot read a skipped field at offset 3"}};
  for (const auto& [hex, message] : unskippable) {
    const auto skip = [hex] {
      ByteBuf buffer = Hex(hex);
      buffer.SkipUnknownField(buffer.ReadByte());
    };
    EXPECT_THAT(skip, ThrowsMessage<SerializationError>(StartsWith(message))) << hex;
  }

  ByteBuf buffer;
  // An unsigned int has no tag of its own and is refused rather than converted.
  EXPECT_THAT([&] { buffer.WriteObjectWithFieldTag(7U); }, Fails("unknown object:7"));
  EXPECT_THAT([&] { buffer.WriteObjectWithFieldTag(std::optional<int>()); },
              Fails("unknown object:"));
  // A literal must count as text; as a pointer it could also turn into a bool and be stored as
  // 03.01.
  buffer.WriteObjectWithFieldTag("a");
  EXPECT_EQ(buffer.ToString(), "02.01.61");
}

TEST(ByteBuf, SegmentsDisplaceTheirFirstBytesAndSurviveGrowth) {
  // The sizes give heads of one to four bytes, since the size is stored as a compact integer.
  for (const auto& [size, head] :
       std::vector<std::pair<int, core::Bytes>>{{0, {0}},
                                                {127, {0x7F}},
                                                {200, {0x80, 0xC8}},
                                                {1 << 14, {0xC0, 0x40, 0}},
                                                {1 << 21, {0xE0, 0x20, 0, 0}}}) {
    core::Bytes content(size);
    std::iota(content.begin(), content.end(), 1);
    // Full to the last byte when the segment ends, and read from the middle.
    ByteBuf buffer(size + 3);
    buffer.WriteRawTag(8, 9);
    buffer.ReadByte();
    // Only one byte is set aside for the size, because its final length is not known yet. The
    // tags, this byte and the content make 2 + 1 + size, so a longer head forces the array to
    // grow.
    const int oldSize = buffer.BeginWriteSegment();
    buffer.WriteBytesWithoutSize(content);
    buffer.EndWriteSegment(oldSize);
    EXPECT_EQ(buffer.ReadByte(), 9);

    // A longer head overwrites the first bytes of the content, which move behind its end. With 200
    // bytes counting up from 01, the stored form is 80.C8, then 02 to C8, then 01.
    core::Bytes stored = head;
    const auto rest = content.begin() + std::ssize(head) - 1;
    stored.insert(stored.end(), rest, content.end());
    stored.insert(stored.end(), content.begin(), rest);
    EXPECT_TRUE(buffer.CopyData() == stored) << size;

    buffer.WriteByte(42);
    // Entering puts the displaced bytes back in place and narrows the buffer to the segment.
    // Leaving restores the outer bounds, so only the 42 behind the segment is unread.
    const SegmentSaveState outside = buffer.EnterSegment();
    EXPECT_TRUE(buffer.CopyData() == content) << size;
    buffer.LeaveSegment(outside);
    EXPECT_EQ(buffer.ToString(), "2A");
  }

  // Segment sizes stop at the four-byte form, so a head of F0 is refused even for a size of zero.
  EXPECT_THAT([] { Hex("F0.00.00.00.00").ReadSegment(); }, Fails("exceed max size"));
  EXPECT_THAT([] { Hex("02.61").ReadSegment(); }, Fails("segment data not enough"));
  EXPECT_THAT(
      [] { Hex("C0.00").ReadSegment(); },
      Fails("Cannot read the size of a segment at offset 1: it needs 2 bytes, and 1 remain"));
  // After the reserved byte 2^28 bytes remain, one more than 28 bits can express. The check comes
  // before any access, as the array here is empty.
  EXPECT_THAT([] { ByteBuf({}, 0, (1 << 28) + 1).EndWriteSegment(0); },
              Fails("exceed max segment size"));
}

TEST(ByteBuf, ViewsShareTheArrayAndKeepItAlive) {
  // Declared outside the block so that both views outlive the buffer they were cut from.
  ByteBuf segment;
  ByteBuf body;
  {
    ByteBuf buffer = Hex("01.0A.02.0B.0C");
    buffer.ReadSegment(segment);
    EXPECT_EQ(buffer.TryDeserializeInplaceByteBuf(2, body), EDeserializeError::OK);
    EXPECT_TRUE(buffer.Empty());
    EXPECT_EQ(body.Bytes().data(), buffer.Bytes().data());
  }
  EXPECT_EQ(segment.ToString(), "0A");

  using enum EDeserializeError;
  // The size is checked against the limit of 2 before the bytes are counted, so "03" is too large
  // rather than incomplete. A failure moves no index and leaves body as it was.
  for (const auto& [hex, error] :
       std::vector<std::pair<const char*, EDeserializeError>>{{"", NOT_ENOUGH},
                                                              {"80", NOT_ENOUGH},
                                                              {"02.00", NOT_ENOUGH},
                                                              {"03", EXCEED_SIZE},
                                                              {"F0", EXCEED_SIZE}}) {
    ByteBuf buffer = Hex(hex);
    EXPECT_EQ(buffer.TryDeserializeInplaceByteBuf(2, body), error) << hex;
    EXPECT_EQ(buffer.ReaderIndex(), 0);
  }
  EXPECT_EQ(body.ToString(), "0B.0C");
}

// Whichever of a buffer and its two views writes, the others read what they read before, and the
// writer reads what a buffer of its own would. Each of the three had an array of its own before,
// and the parent's has no room left.
TEST(ByteBuf, AWriteChangesNoBytesThatAnotherBufferCanRead) {
  // Appending, moving the unread bytes to the front, writing from the start again, and adding an
  // empty segment.
  const std::vector<std::pair<const char*, std::function<void(ByteBuf&)>>> writes = {
      {"append", [](ByteBuf& b) { b.WriteByte(0xEE); }},
      {"compact", [](ByteBuf& b) { b.DiscardReadBytes(); }},
      {"overwrite", [](ByteBuf& b) { b.Clear(), b.WriteRawTag(0xEE, 0xEE, 0xEE); }},
      {"segment", [](ByteBuf& b) { b.EndWriteSegment(b.BeginWriteSegment()); }},
  };
  // The parent holds the segment "0A", then a body of 16 bytes.
  core::Bytes content(16);
  std::iota(content.begin(), content.end(), 0x0B);
  const std::string body = ByteBuf(core::Bytes(content)).ToString();
  // What the parent, the segment and the body have left to read. The segment ends where the
  // parent's 10 begins, so an append in place would overwrite that size.
  const std::array<std::string, 3> unread = {"10." + body, "0A", body};

  for (const auto& [what, write] : writes) {
    for (std::size_t writer = 0; writer < unread.size(); ++writer) {
      SCOPED_TRACE(std::string(what) + " by " + unread[writer]);
      // 19 is 1 + 1 + 1 + 16, so the parent is full. Its two read bytes invite it to compact,
      // which would shift the bytes under both views.
      std::array<ByteBuf, 3> buffers = {ByteBuf(19), ByteBuf(16), ByteBuf(16)};
      ByteBuf& parent = buffers[0];
      parent.WriteRawTag(0x01, 0x0A, 0x10);
      parent.WriteBytesWithoutSize(content);
      parent.ReadSegment(buffers[1]);
      const int bodyAt = parent.ReaderIndex();
      ASSERT_EQ(parent.TryDeserializeInplaceByteBuf(16, buffers[2]), EDeserializeError::OK);
      // Reading the body moved the parent past it; going back to the size leaves the body readable
      // through the parent as well.
      parent.SetReaderIndex(bodyAt);
      ASSERT_EQ(parent.WriterIndex(), parent.Capacity());

      write(buffers[writer]);
      for (std::size_t other = 0; other < unread.size(); ++other) {
        if (other != writer) {
          EXPECT_EQ(buffers[other].ToString(), unread[other]) << other;
        }
      }
      // The same write on a buffer that shares nothing gives the expected result.
      ByteBuf alone = Hex(unread[writer]);
      write(alone);
      EXPECT_EQ(buffers[writer].ToString(), alone.ToString());
    }
  }
}

TEST(ByteBuf, MakesRoomByCompactingOrDoublingEvenWhenWrittenIntoItself) {
  struct Case {
    int unread, capacity;
    bool keepsArray;
  };
  // 7 + 7 = 14 fits after moving the unread bytes to the front. 8 + 8 = 16 fills the capacity
  // exactly and goes into a new array of the same size. 9 + 9 = 18 doubles it to 32.
  for (const auto [unread, capacity, keepsArray] :
       {Case{7, 16, true}, Case{8, 16, false}, Case{9, 32, false}}) {
    core::Bytes bytes(16);
    std::iota(bytes.begin(), bytes.end(), 0);
    ByteBuf buffer(std::move(bytes), 16 - unread, 16);
    const std::uint8_t* const array = buffer.Bytes().data();
    const std::string once = buffer.ToString();
    // The bytes to be copied belong to the array that is compacted or replaced on the way, so
    // source and target move together.
    buffer.WriteByteBufWithoutSize(buffer);
    EXPECT_EQ(buffer.ToString(), once + "." + once);
    EXPECT_EQ(buffer.ReaderIndex(), 0);
    EXPECT_EQ(buffer.Capacity(), capacity);
    EXPECT_EQ(buffer.Bytes().data() == array, keepsArray);
  }

  ByteBuf buffer = Hex("01.02");
  // The size is that of the content before the call; its own byte is not counted.
  buffer.WriteByteBufWithSize(buffer);
  EXPECT_EQ(buffer.ToString(), "01.02.02.01.02");
  // Five bytes plus INT_MAX overflow an int, which must be reported and not wrap to a small size.
  EXPECT_THAT([&] { buffer.EnsureWrite(INT_MAX); },
              Fails("A size or an index does not fit in 32 bits"));
}

// The room that a buffer may write into without a check goes with its array. Each write is longer
// than the one array and shorter than the other, so room left behind on the wrong side would be
// written past.
TEST(ByteBuf, BothSidesOfAMoveTakeWritesIntoTheirOwnArrays) {
  const core::Bytes write(100, 0xEE);
  const auto holding = [](int capacity, std::optional<std::uint8_t> byte) {
    ByteBuf buffer(capacity);
    if (byte) buffer.WriteByte(*byte);
    return buffer;
  };
  const auto expectWritable = [&](ByteBuf& buffer, std::optional<std::uint8_t> held) {
    // 100 bytes fit into 1024 but not into 16, so a buffer with the smaller array has to grow
    // first.
    buffer.WriteBytesWithoutSize(write);
    ASSERT_LE(buffer.WriterIndex(), buffer.Capacity()) << "written past the array";
    core::Bytes expected(held.has_value(), held.value_or(0));
    expected.insert(expected.end(), write.begin(), write.end());
    EXPECT_EQ(buffer.CopyData(), expected);
  };

  ByteBuf source = holding(1024, 1);
  ByteBuf constructed(std::move(source));
  // A moved-from buffer is empty but still usable.
  expectWritable(source, std::nullopt);
  expectWritable(constructed, 1);

  for (const auto& [intoCapacity, fromCapacity] : {std::pair(16, 1024), std::pair(1024, 16)}) {
    SCOPED_TRACE(core::Format("{0} = {1}", intoCapacity, fromCapacity));
    ByteBuf into = holding(intoCapacity, 1);
    ByteBuf from = holding(fromCapacity, 2);
    into = std::move(from);
    expectWritable(into, 2);
    // Move assignment exchanges the contents: the source now holds the target's old byte.
    expectWritable(from, 1);
  }
}

TEST(ByteBuf, ComparesAndPrintsItsUnreadBytes) {
  ByteBuf buffer = Hex("00.0A.FF");
  buffer.ReadByte();
  // The text form is decimal, separated by commas, and allows leading spaces, unlike the
  // hexadecimal ToString.
  const ByteBuf same = ByteBuf::FromString(" 10, 255");
  EXPECT_TRUE(buffer == same);
  EXPECT_FALSE(buffer == Hex("0A.FE"));
  EXPECT_FALSE(buffer.Equals(nullptr));
  // Only unread bytes count: 17 * 23 + 10 = 401, and 401 * 23 + 255 = 9478.
  EXPECT_EQ(buffer.GetHashCode(), (17 * 23 + 10) * 23 + 255);
  for (const char* text : {"", "256", "-1", "0A.FF"}) {
    EXPECT_THROW((void)ByteBuf::FromString(text), core::FormatError) << text;
  }
}

TEST(ByteBuf, OnlyTheOriginalIsReleased) {
  std::vector<ByteBuf*> released;
  ByteBuf buffer(4, [&](ByteBuf& which) { released.push_back(&which); });
  // A clone does not take over the release callback, so only the second call is recorded.
  buffer.Clone().Release();
  buffer.Release();
  EXPECT_THAT(released, testing::ElementsAre(&buffer));
}

// The address sanitizer sees what the assertions cannot.
TEST(ByteBuf, NoBytesAndNoIndicesLeadOutOfTheArray) {
  ByteBuf view;
  const std::vector<std::function<void(ByteBuf&)>> operations = {
      &ByteBuf::ReadUint,
      &ByteBuf::ReadUlong,
      &ByteBuf::ReadShort,
      &ByteBuf::ReadUint_Unsafe,
      &ByteBuf::ReadString,
      &ByteBuf::ReadObjectWithFieldTag,
      &ByteBuf::DiscardReadBytes,
      &ByteBuf::GetHashCode,
      [](ByteBuf& b) { b.SkipUnknownField(b.ReadByte()); },
      [&](ByteBuf& b) { b.ReadSegment(view), (void)view.CopyData(); },
      [&](ByteBuf& b) { (void)b.TryDeserializeInplaceByteBuf(INT_MAX, view); },
      [](ByteBuf& b) { b.WriteUint(1 << 20); },
      [](ByteBuf& b) { b.WriteByteBufWithSize(b); },
      [](ByteBuf& b) { b.EndWriteSegment(1); }};
  const std::vector<int> indices = {INT_MIN, -1, 0, 3, 11, 12, 13, 200, INT_MAX};

  std::mt19937 random(1);
  for (int round = 0; round < 5000; ++round) {
    core::Bytes bytes(12);
    // Half of the draws stay below 22, that is 00 to 15 in hexadecimal, so that known field tags
    // turn up often.
    for (auto& byte : bytes) byte = random() % (random() % 2 ? 256 : 22);
    // Even rounds have valid indices around the 12 bytes; odd rounds take both from the list of
    // extremes.
    const bool isSane = round % 2 == 0;
    ByteBuf buffer(bytes, isSane ? random() % 13 : indices[random() % indices.size()],
                   isSane ? 12 : indices[random() % indices.size()]);
    try {
      operations[random() % operations.size()](buffer);
    } catch (const SerializationError&) {
      // A refusal is a proper outcome; an exception of another type ends the test.
      continue;
    }
    ASSERT_TRUE(!isSane || buffer.ReaderIndex() <= buffer.WriterIndex());
  }
  // The constructor takes indices as given, so bad ones are reported by the first operation that
  // uses them.
  EXPECT_THAT([] { ByteBuf(core::Bytes(4), -1, 4).ReadByte(); },
              Fails("Cannot read a fixed-width value: the read index -1 and the write index 4 do "
                    "not lie in the array of 4 bytes"));
  // The write index claims 16 unread bytes where the array has none left.
  EXPECT_THAT([] { ByteBuf(core::Bytes(4), 4, 20).ReadUint(); },
              Fails("Cannot read a compact integer: the read index 4 and the write index 20 do "
                    "not lie in the array of 4 bytes"));
  EXPECT_THAT([] { ByteBuf(core::Bytes(4), 0, -1).WriteByte(0); },
              Fails("Cannot read the unread bytes: the read index 0 and the write index -1 do not "
                    "lie in the array of 4 bytes"));
}

}  // namespace
}  // namespace Tarn::Serialization
