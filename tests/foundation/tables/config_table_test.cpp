#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/tables/config_bin_loader.h"
#include "foundation/tables/config_type.h"
#include "foundation/tables/const_config.h"
#include "foundation/tables/number.h"
#include "support/console_capture.h"

namespace {

using Tarn::Serialization::ByteBuf;
using Tarn::Serialization::SerializationError;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;
using CommonConfig = ConstConfig::CommonConfig;

static_assert(Number::RightMove(-1, 1) == INT32_MAX && Number::RightMove(-1, 32) == 0);
static_assert(Number::RightMove(-8, 0) == -8 && Number::RightMove(-1, 33) == INT32_MAX);
static_assert(Number::RightMove(std::int64_t{-1}, 32) == UINT32_MAX);

struct Row {
  int id;
  std::string key, value, valueLanguage;
};

core::Bytes TableOf(const std::vector<Row>& rows) {
  ByteBuf table;
  for (const Row& row : rows) {
    ByteBuf record;
    record.WriteInt(row.id);
    for (const auto& text : {row.key, row.value, row.valueLanguage}) record.WriteString(text);
    table.WriteByteBufWithSize(record);
  }
  table.WriteString("1234");
  return table.CopyData();
}

auto Load(core::Bytes bytes) { return ConfigBinLoader::LoadBin<CommonConfig>(std::move(bytes)); }

TEST(ConfigBinLoader, ReadsStoredBytesByTypeAndSkipsWhatARecordDoesNotUse) {
  const core::Type* type = core::Type::Find("ConstConfig.CommonConfig");
  ASSERT_TRUE(type);
  const auto table = ConfigBinLoader::LoadBin(
      *type, core::Bytes{8, 7, 1, 'k', 1, 'v', 0, 0xEE, 0xEE, 4, 9, 0, 0, 0, 4, 1, 2, 3, 4});
  ASSERT_EQ(table.size(), 2U);
  EXPECT_EQ(dynamic_cast<CommonConfig&>(**table.Find(7)).value, "v");
  EXPECT_TRUE(table.Find(9));
  EXPECT_EQ((ConfigType{type, "common", 2}).ToString(), "[common-2-ConstConfig.CommonConfig]");
}

TEST(ConfigBinLoader, KeepsTheFilesOrderAndTheFirstRecordOfAnId) {
  const ConsoleCapture console;
  std::vector<Row> rows;
  for (int i = 500; i > -500; --i) rows.push_back({i * 65536, "first"});
  rows.push_back({0, "second"});

  const auto table = Load(TableOf(rows));
  ASSERT_EQ(table.size(), 1000U);
  auto row = rows.begin();
  for (const auto& [id, record] : table) {
    ASSERT_EQ(id, row++->id);
    ASSERT_EQ(table.Find(id), &record);
  }
  EXPECT_EQ(table.Find(0)->key, "first");
  EXPECT_FALSE(table.Find(1));
  EXPECT_THAT(console.errors(), ElementsAre("配置ConstConfig.CommonConfig id: 0 重复."));
}

TEST(ConfigBinLoader, RefusesDamagedTables) {
  EXPECT_THAT([] { Load({4, 1, 0, 0, 0, 3, 1, 2, 3}); },
              ThrowsMessage<core::InvalidOperationError>(
                  StrEq("二进制文件ConstConfig.CommonConfig版本不一致")));
  EXPECT_THAT([] { Load({3, 1, 0, 0, 0, 4, 1, 2, 3, 4}); },
              ThrowsMessage<SerializationError>(
                  StrEq("Cannot read ConstConfig.CommonConfig record 1, which begins at offset 0: "
                        "read config ConstConfig.CommonConfig fail, expected size 3, got size 4")));
  EXPECT_THROW(Load({0xF0, 0x7F, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 4, 1, 2, 3, 4}), SerializationError);

  // The error names the record or the trailer, and what it could not read there.
  const core::Bytes two = TableOf({{1, "a", "b", ""}, {2, "key", "value", "text"}});
  EXPECT_THAT([&] { Load({two.begin(), two.begin() + 15}); },
              ThrowsMessage<SerializationError>(
                  StrEq("Cannot read ConstConfig.CommonConfig record 2, which begins at offset 7: "
                        "its size, 16, is more than the 7 bytes that remain")));
  EXPECT_THAT([&] { Load({two.begin(), two.end() - 5}); },
              ThrowsMessage<SerializationError>(
                  StrEq("Cannot read the trailer of the ConstConfig.CommonConfig table, at offset "
                        "24: cannot read a compact integer at offset 24: it needs 1 byte, and 0 "
                        "remain")));
  EXPECT_THAT([&] { Load({two.begin(), two.end() - 2}); },
              ThrowsMessage<SerializationError>(StrEq(
                  "Cannot read the trailer of the ConstConfig.CommonConfig table, at offset 24: "
                  "cannot read the bytes of a text or a byte array at offset 25: it needs 4 bytes, "
                  "and 2 remain")));

  const core::Bytes whole = TableOf({{1, "key", "value", "text"}});
  for (auto end = whole.begin(); end != whole.end(); ++end) {
    EXPECT_THROW(Load({whole.begin(), end}), SerializationError) << end - whole.begin();
  }
}

TEST(ConstConfig, GivesTheDefaultOnlyForAnAbsentKey) {
  ConstConfig config;
  EXPECT_TRUE(config.Init(
      false, "",
      TableOf({{9, "count", "1"}, {2, "count", "-12"}, {3, "speed", " +1.5"}, {4, "name", "1x"}})));
  EXPECT_EQ(config.GetInt("count", 7), -12);
  EXPECT_EQ(config.GetInt("speed", 7), 0);
  EXPECT_EQ(config.GetInt("absent", 7), 7);
  EXPECT_EQ(config.GetFloat("speed", 7), 1.5F);
  EXPECT_EQ(config.GetFloat("name", 7), 0);
  EXPECT_EQ(config.GetFloat("absent", 7), 7);
  EXPECT_EQ(config.GetString("name"), "1x");
  EXPECT_EQ(config.GetString("absent"), std::nullopt);
}

TEST(ConstConfig, AnEmptyValueIsTranslatedDirectlyUntilAnyKeyHasALanguageId) {
  ConstConfig config;
  config.Init(false, "", TableOf({{1, "hello", "", "你好"}, {2, "bye", "", "再见"}}));
  EXPECT_EQ(config.GetString("hello", "default"), "你好");

  config.dictCommonToLid()["bye"] = 5;
  EXPECT_EQ(config.GetString("hello", "default"), "default");
  EXPECT_EQ(config.GetString("bye", "default"), "");
  config.funcGetLanguageStr = [](int id) { return std::to_string(id); };
  EXPECT_EQ(config.GetString("bye"), "5");
}

}  // namespace
