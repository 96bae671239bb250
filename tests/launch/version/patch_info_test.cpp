/*
 * Checks how the server's version reply is parsed and how the tips of the launcher are loaded.
 * Replies go through PatchInfo::Parse, which fills in and cleans values or throws a JsonError that
 * names the member. Tips come from built-in defaults until LoadConfigs has finished, after which a
 * file in the data folder may replace some of them.
 */
#include "launch/version/patch_info.h"

#include "launch/version/patch_config.h"
#include "platform/core/json.h"
#include "support/engine_fixture.h"
#include "support/peak_memory.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using VersionReply = EngineFixture;

TEST_F(VersionReply, IsNormalisedAndWrittenBack) {
  const PatchInfo info =
      PatchInfo::Parse(R"({"res_url": "a\\/b", "patch_url": "c\\/d", "cg_urls": null,
      "func_switch": [null],
      "unknown": {}, "ping_config": {"port": 65535}, "reboot_notice": "eyJidG4yVHlwZSI6Mn0=", "update_notice": "?"})");
  // The list is null, so it is made from res_url, which keeps its backslash; patch_url loses its
  // own.
  EXPECT_THAT(info.cg_urls, ElementsAre("a\\/b"));
  EXPECT_THAT(info.login_urls, ElementsAre(""));
  EXPECT_EQ(info.patch_url, "c/d");
  EXPECT_EQ(info.rebootNotice.btn2Type, 2);
  // A notice that cannot be read costs one logged exception and not the whole reply.
  EXPECT_EQ(console.exceptions().size(), 1u);
  // Parsing what ToString wrote shows that the port survives the round trip at the top of its
  // range.
  EXPECT_EQ(PatchInfo::Parse(info.ToString()).ping_config->port, 65535);
}

TEST_F(VersionReply, IsRefusedForAMemberOfTheWrongKindWithTheKindsNamed) {
  EXPECT_THROW((void)PatchInfo::Parse(""), core::JsonError);
  // 4294967296 is 2^32 and would become 0 if cut to 32 bits, so the range has to be checked before
  // narrowing. A null entry is refused in res_urls, though func_switch takes one in the test
  // above.
  const std::pair<const char*, const char*> cases[] = {
      {"null", "The reply should be an object, not null"},
      {"[]", "The reply should be an object, not an array"},
      {R"({"status": "0"})",
       "status should be an integer from -2147483648 to 2147483647, not a string"},
      {R"({"status": null})",
       "status should be an integer from -2147483648 to 2147483647, not null"},
      {R"({"status": 4294967296})",
       "status should be an integer from -2147483648 to 2147483647, not one outside that range"},
      {R"({"ret": 1.5})",
       "ret should be an integer from -2147483648 to 2147483647, not a number with a decimal point "
       "or an exponent"},
      {R"({"main_ver": 2})", "main_ver should be a string, not an integer"},
      {R"({"res_urls": "a"})", "res_urls should be an array of strings, not a string"},
      {R"({"res_urls": ["a", null]})", "res_urls[1] should be a string, not null"},
      {R"({"func_switch": [true]})", "func_switch[0] should be a string, not a boolean"},
      {R"({"ping_config": []})", "ping_config should be an object, not an array"},
      {R"({"ping_config": {"port": -1}})",
       "port should be an integer from 0 to 65535, not one outside that range"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([&] { (void)PatchInfo::Parse(text); },
                testing::ThrowsMessage<core::JsonError>(testing::StrEq(message)))
        << text;
  }
}

using Tips = EngineFixture;

TEST_F(Tips, TheOverrideFileIsOptional) {
  Await(PatchConfig::LoadConfigs());
  EXPECT_THAT(console.all(), ElementsAre());

  // The first line has a byte order mark, spaces around the id and a carriage return; the last has
  // no bar and no line end.
  WriteText(dataFolder / "PatchConfig.txt", "\xEF\xBB\xBF  12 | word  \r\n200|new\n3");
  const auto load = PatchConfig::LoadConfigs();
  // The load has begun but not finished, so the default still answers.
  EXPECT_EQ(PatchConfig::Tip(12), "温馨提示");
  StepUntil([] { return PatchConfig::runtimeConfigs()->initialized(); });
  // Tip 12 keeps the space after its bar and loses those at the end of its line.
  EXPECT_EQ(
      PatchConfig::Tip(12) + PatchConfig::Tip(200) + PatchConfig::Tip(3) + PatchConfig::Tip(99),
      " wordnew重试");
  // The one message is about 99, so the line without a bar was passed over silently.
  EXPECT_THAT(console.all(), ElementsAre("没有找到id为: 99的提示文本"));
}

TEST_F(Tips, AnOverrideFileTooLargeToBeOneIsNamedAndLeavesTheDefaults) {
  const std::filesystem::path file = dataFolder / "PatchConfig.txt";
  WriteText(file, "12|word\n");
  // Extends the file to 4294967296 bytes without writing them; the wide type keeps the shift from
  // overflowing an int.
  std::filesystem::resize_file(file, std::uintmax_t{4} << 30);
  const double before = PeakMemory();
  Await(PatchConfig::LoadConfigs());
  // The peak hardly grows, so the file was refused by its size and not read into memory first.
  EXPECT_LT(PeakMemory() - before, 32);
  EXPECT_EQ(PatchConfig::Tip(12), "温馨提示");
  EXPECT_THAT(console.all(),
              ElementsAre(AllOf(HasSubstr(file.string()), HasSubstr("it holds 4294967296 bytes"))));
}

}  // namespace
