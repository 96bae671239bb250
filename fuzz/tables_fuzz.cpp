/*
 * Fuzzes the table reader in two passes over the same input. The first treats the bytes as a
 * script that calls single ByteBuf readers in any order, and the second loads them as a whole
 * table file.
 */
#include "foundation/tables/byte_buf.h"
#include "foundation/tables/const_config.h"
#include "foundation/tables/serialization_error.h"
#include "target.h"

namespace {

using namespace std::string_literals;
using core::ByteView;
using Tarn::Serialization::ByteBuf;
using Tarn::Serialization::SerializationError;
using Seeds = std::vector<std::string>;

// The position is the number that an input uses: with 12 entries, byte 17 picks entry 5,
// ReadString. A new entry shifts what existing inputs mean.
constexpr void (*kReaders[])(ByteBuf&) = {
    [](ByteBuf& buffer) { buffer.ReadUint(); },
    [](ByteBuf& buffer) { buffer.ReadSlong(); },
    [](ByteBuf& buffer) { buffer.ReadShort(); },
    [](ByteBuf& buffer) { buffer.ReadUint_Unsafe(); },
    [](ByteBuf& buffer) { buffer.ReadMatrix4x4(); },
    [](ByteBuf& buffer) { buffer.ReadString(); },
    [](ByteBuf& buffer) { buffer.ReadBytes(); },
    [](ByteBuf& buffer) { buffer.ReadObjectWithFieldTag(); },
    [](ByteBuf& buffer) { buffer.SkipUnknownField(buffer.ReadByte()); },
    [](ByteBuf& buffer) { buffer.ReadSegment(); },
    [](ByteBuf& buffer) { (void)buffer.EnterSegment(); },
    [](ByteBuf& buffer) { (void)buffer.TryDeserializeInplaceByteBuf(1000, buffer); },
};

// Each byte chooses the reader of what follows it.
const fuzz::Target kTables(
    "tables",
    [] { return Seeds{"\x07\x01\x01k\x01v\x01w\x04sign"s, "\x05\x02hi\x07\x12sixbytes"s}; },
    [](ByteView bytes) {
      // Both passes get a copy of their own, so the second sees the whole input whatever the first
      // has read or changed.
      const core::Bytes file(bytes.begin(), bytes.end());
      fuzz::Allowing<SerializationError>([&] {
        ByteBuf buffer{core::Bytes(file)};
        while (buffer.NotEmpty()) kReaders[buffer.ReadByte() % std::size(kReaders)](buffer);
      });
      // Loading may refuse with either of two errors, so one Allowing stands inside the other.
      fuzz::Allowing<core::InvalidOperationError>([&] {
        fuzz::Allowing<SerializationError>(
            [&] { ConstConfig().Init(false, "", core::Bytes(file)); });
      });
    });

}  // namespace
