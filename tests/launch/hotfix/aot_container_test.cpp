#include "launch/hotfix/aot_container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "launch/hotfix/aot_meta_element.h"
#include "platform/core/json.h"

namespace {

using namespace std::string_literals;

// The literal "a", a match of 14 more, and the literals "bcdef".
const std::string kBlock =
    "\x1A"
    "a\x01\x00\x50"
    "bcdef"s;
const std::string kDecoded = std::string(15, 'a') + "bcdef";

std::string Read(const std::string& container) {
  return std::string(core::AsText(FrameWork::ReadAotContainer(core::AsBytes(container))));
}

TEST(AotContainer, JoinsChunksOfEveryForm) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"\x00\x05hello"s, "hello"},
      {"\x01\x14\x0A" + kBlock, kDecoded},
      {"\x03\x14\x0A" + kBlock + "\x00\x01!"s, kDecoded + "!"},
      {"\x00\x01x\x00\x00\x01\x00\x00\x00\x01y"s, "xy"},
      {"\x80\x01\x02hi", "hi"},
      {std::string(10, '\x80') + "\x02hi", "hi"},
      {"\x00\x80\x20"s + std::string(4096, 'z'), std::string(4096, 'z')},
  };
  for (const auto& [container, blob] : cases) EXPECT_EQ(Read(container), blob);
}

TEST(AotContainer, RefusesADamagedChunk) {
  const std::pair<const char*, std::string> cases[] = {
      {"ends in the flags", "\x80"},
      {"ends before the decoded length", "\x00"s},
      {"ends before the compressed length", "\x01\x14"},
      {"ends in a stored payload", "\x00\x05hell"s},
      {"ends in a block", "\x01\x14\x0A" + kBlock.substr(0, 9)},
      {"grows by compression", "\x01\x01\x02\x10x"},
      {"multi-pass", "\x05\x14\x0A" + kBlock},
      {"decodes to less", "\x01\x15\x0A" + kBlock},
      {"decodes to more", "\x01\x13\x0A" + kBlock},
      {"bytes after the block", "\x01\x14\x0B" + kBlock + "x"},
      {"2 GiB from ten bytes", "\x01\xFF\xFF\xFF\xFF\x07\x0A" + kBlock},
      {"a length that is 1 in 32 bits", "\x00\x81\x80\x80\x80\x10x"s},
  };
  for (const auto& [fault, container] : cases) {
    EXPECT_THROW(Read(container), core::FormatError) << fault;
  }
}

TEST(AotContainer, ReadsWhatItWrote) {
  core::Bytes blob(2'100'000, 'a');
  std::generate(blob.begin() + 2'000'000, blob.end(), std::minstd_rand());
  const core::Bytes container = FrameWork::WriteAotContainer(blob);
  EXPECT_LT(container.size(), 200'000);
  EXPECT_TRUE(FrameWork::ReadAotContainer(container) == blob);
  EXPECT_EQ(FrameWork::WriteAotContainer({}), (core::Bytes{0, 0}));
}

TEST(AotIndex, ReadsEntriesInOrderAndRefusesOtherShapes) {
  const auto index = AotMetaElement::FromJson(
      R"({"aotElement":[{"dllName":"Core","offset":2147483647,"size":-1,"more":1},{}],"x":0})");
  EXPECT_THAT(index.aotElement,
              testing::ElementsAre(AotDllInfo{"Core", INT32_MAX, -1}, AotDllInfo()));
  EXPECT_EQ(AotMetaElement::FromJson(index.ToJson()).aotElement, index.aotElement);

  for (const char* text :
       {"", "[]", "{}", R"({"aotElement":null})", R"({"aotElement":[1]})",
        R"({"aotElement":[{"dllName":1}]})", R"({"aotElement":[{"size":"1"}]})",
        R"({"aotElement":[{"size":1.5}]})", R"({"aotElement":[{"offset":4294967296}]})"}) {
    EXPECT_THROW(std::ignore = AotMetaElement::FromJson(text), core::JsonError) << text;
  }
}

}  // namespace
