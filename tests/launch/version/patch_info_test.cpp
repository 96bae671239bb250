#include "launch/version/patch_info.h"

#include "launch/version/patch_config.h"
#include "platform/core/json.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;
using VersionReply = EngineFixture;

TEST_F(VersionReply, IsNormalisedAndWrittenBack) {
  const PatchInfo info =
      PatchInfo::Parse(R"({"res_url": "a\\/b", "patch_url": "c\\/d", "cg_urls": null,
      "func_switch": [null],
      "unknown": {}, "ping_config": {"port": 65535}, "reboot_notice": "eyJidG4yVHlwZSI6Mn0=", "update_notice": "?"})");
  EXPECT_THAT(info.cg_urls, ElementsAre("a\\/b"));
  EXPECT_THAT(info.login_urls, ElementsAre(""));
  EXPECT_EQ(info.patch_url, "c/d");
  EXPECT_EQ(info.rebootNotice.btn2Type, 2);
  EXPECT_EQ(console.exceptions().size(), 1u);
  EXPECT_EQ(PatchInfo::Parse(info.ToString()).ping_config->port, 65535);
}

TEST_F(VersionReply, IsRefusedForAMemberOfTheWrongKind) {
  for (const char* text :
       {"", "null", "[]", R"({"status": null})", R"({"status": 4294967296})", R"({"ret": 1.5})",
        R"({"main_ver": 2})", R"({"res_urls": "a"})", R"({"ping_config": {"port": -1}})"}) {
    EXPECT_THROW((void)PatchInfo::Parse(text), core::JsonError) << text;
  }
}

using Tips = EngineFixture;

TEST_F(Tips, TheOverrideFileIsOptional) {
  Await(PatchConfig::LoadConfigs());
  EXPECT_THAT(console.all(), ElementsAre());

  WriteText(dataFolder / "PatchConfig.txt", "\xEF\xBB\xBF  12 | word  \r\n200|new\n3");
  const auto load = PatchConfig::LoadConfigs();
  EXPECT_EQ(PatchConfig::Tip(12), "温馨提示");
  StepUntil([] { return PatchConfig::runtimeConfigs()->initialized(); });
  EXPECT_EQ(
      PatchConfig::Tip(12) + PatchConfig::Tip(200) + PatchConfig::Tip(3) + PatchConfig::Tip(99),
      " wordnew重试");
  EXPECT_THAT(console.all(), ElementsAre("没有找到id为: 99的提示文本"));
}

}  // namespace
