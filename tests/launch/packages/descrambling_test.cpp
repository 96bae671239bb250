#include "launch/packages/bundle_decryption.h"
#include "launch/packages/bundle_streams.h"
#include "platform/codec/digest.h"
#include "support/engine_fixture.h"

namespace {

using Descrambling = EngineFixture;

std::string Scrambled(std::string bytes, const std::string& key, std::size_t length = 1024) {
  for (std::size_t i = 0; i < std::min(length, bytes.size()); ++i) {
    bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
  }
  return bytes;
}

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}

TEST_F(Descrambling, DependsOnlyOnThePositionOfEachByte) {
  const std::string key = "包a7";
  for (const std::size_t size : {500, 1024, 4096}) {
    const std::string plain = Pattern(size);
    WriteText(folder / "bundle", Scrambled(plain, key));
    BundleXORStream stream(folder / "bundle", key);
    for (const std::size_t position : {1000, 0, 1024, 3, 1023}) {
      for (const std::size_t count : {1, 50, 4096}) {
        core::Bytes buffer(count);
        stream.SetPosition(position);
        std::string read;
        while (const std::size_t got = stream.Read(buffer)) {
          read += core::AsText(buffer).substr(0, got);
        }
        EXPECT_TRUE(read == plain.substr(std::min(position, size))) << position << ' ' << count;
      }
    }
  }
  EXPECT_THROW(BundleXORStream(folder / "bundle", ""), core::ArgumentError);
  EXPECT_THROW(BundleXORStream(folder / "missing", key), core::IoError);
}

TEST_F(Descrambling, EachServiceLoadsItsOwnFormatAndChecksTheCrc) {
  using namespace std::string_literals;
  const std::string asset = Pattern(2048);
  const std::string plain = "KEELBND1\1\0\0\0\0\0\0\0x\0\10\0\0\0\0\0\0"s + asset;
  const packages::BundleFileInfo file{"name", folder / "bundle",
                                      codec::Crc32(core::AsBytes(plain))};
  const packages::BundleFileInfo wrongCrc{file.bundleName, file.loadPath, file.contentCrc + 1};

  Initializer::FileXORDecryption head;
  Initializer::FileStreamDecryption whole;
  Initializer::FileOffsetDecryption offset;
  const std::vector<std::pair<packages::IDecryptionServices*, std::string>> cases = {
      {&head, Scrambled(plain, "name")},
      {&whole, Scrambled(plain, {static_cast<char>(BundleStream::KEY)}, plain.size())},
      {&offset, std::string(24, '?') + plain},
  };
  for (const auto& [service, stored] : cases) {
    WriteText(file.loadPath, stored);
    std::shared_ptr<packages::FileStream> stream;
    EXPECT_EQ(service->LoadAssetBundle(file, stream).Find("x")->text(), asset);
    EXPECT_EQ(Await(service->LoadAssetBundleAsync(file, stream)).Find("x")->text(), asset);
    EXPECT_EQ(stream == nullptr, service == &offset);
    EXPECT_THROW(Await(service->LoadAssetBundleAsync(wrongCrc, stream)), core::FormatError);
  }

  for (const std::string& malformed :
       {""s, "other bytes"s, plain.substr(0, 12), plain.substr(0, 99)}) {
    WriteText(file.loadPath, malformed);
    EXPECT_THROW((void)packages::AssetBundle::LoadFromFile(file.loadPath,
                                                           codec::Crc32(core::AsBytes(malformed))),
                 core::FormatError);
  }
}

}  // namespace
