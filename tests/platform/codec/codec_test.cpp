/*
 * Checks the codecs against known values, by round trips and with damaged input. Bad Base64 text
 * and LZ4 blocks throw a FormatError, while a signature that does not fit is answered with false.
 */
#include <gtest/gtest.h>

#include "platform/codec/digest.h"
#include "platform/codec/ed25519.h"
#include "platform/codec/lz4_block.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/error.h"

namespace {

using core::AsBytes;

TEST(Digests, MatchThePublishedValues) {
  EXPECT_EQ(codec::Md5(AsBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(codec::Sha256(AsBytes("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Adding an empty piece must leave the checksum as it was. The pieces then continue to
  // "123456789", whose CRC-32 is the well-known check value below.
  const std::uint32_t head = codec::Crc32({}, codec::Crc32(AsBytes("1234")));
  EXPECT_EQ(codec::Crc32(AsBytes("56789"), head), 0xCBF43926u);
}

TEST(Base64, HandlesPaddingAndRefusesTheRest) {
  for (const auto& [plain, encoded] :
       {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}}) {
    EXPECT_EQ(codec::ToBase64(AsBytes(plain)), encoded);
    EXPECT_EQ(codec::FromBase64(encoded), core::ToBytes(plain));
  }
  // Spaces and line breaks are skipped wherever they stand.
  EXPECT_EQ(codec::FromBase64(" Zm\r\n9v "), core::ToBytes("foo"));
  // In order: missing padding, too much of it, data after it, a character of the URL alphabet,
  // padding in the middle, and characters outside the alphabet.
  for (const char* text : {"Zg", "Z===", "Zg==Zg==", "Zm9-", "Z=g=", "!!!!"}) {
    EXPECT_THROW((void)codec::FromBase64(text), core::FormatError) << text;
  }
}

TEST(Ed25519, AcceptsOnlyTheSignersOwnMessage) {
  using namespace codec::ed25519;
  const core::Bytes key = NewPrivateKey();
  const core::Bytes signature = Sign(AsBytes("release 2"), key);
  EXPECT_TRUE(Verify(AsBytes("release 2"), signature, PublicKeyOf(key)));
  EXPECT_FALSE(Verify(AsBytes("release 3"), signature, PublicKeyOf(key)));
  EXPECT_FALSE(Verify(AsBytes("release 2"), signature, PublicKeyOf(NewPrivateKey())));
  // An empty key or signature is a plain mismatch and must not throw.
  EXPECT_FALSE(Verify(AsBytes("release 2"), signature, {}));
  EXPECT_FALSE(Verify(AsBytes("release 2"), {}, PublicKeyOf(key)));
}

TEST(Lz4Block, DecodesOnlyToTheExactSize) {
  const core::Bytes plain(1'000'000, 7);
  core::Bytes block = codec::CompressLz4Block(plain);
  EXPECT_EQ(codec::DecompressLz4Block(block, plain.size()), plain);
  // The block does not adapt to the size asked for: one byte too few, one too many and a huge size
  // are each refused.
  for (const std::size_t size : {plain.size() - 1, plain.size() + 1, std::size_t{INT32_MAX}}) {
    EXPECT_THROW((void)codec::DecompressLz4Block(block, size), core::FormatError) << size;
  }
  // A byte left over after the block is an error too, even with the right size.
  block.push_back(0);
  EXPECT_THROW((void)codec::DecompressLz4Block(block, plain.size()), core::FormatError);
}

}  // namespace
