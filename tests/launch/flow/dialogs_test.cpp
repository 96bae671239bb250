#include "foundation/settings/cache_util.h"
#include "launch/flow/launch_fixture.h"
#include "launch/update/update_events.h"
#include "launch/version/patch_config.h"
#include "platform/codec/text_encoding.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/time.h"
#include "platform/packages/package_manager.h"

namespace {

using Tip = Patch::Config::TipConfig;
using testing::ElementsAre;

using Dialogs = Launch;

TEST_F(Dialogs, TheEarlyNetworkDialogGoesWhenALaterEndpointAnswers) {
  engine::Settings::Override("patchServerUrl",
                             ScriptedServer::DeadUrl() + "||" + server.Url("/version"));
  server.On("/version", {{.status = 500}});
  Begin();
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::NetErrorContent));
  EXPECT_EQ(TextAt("txt_tips"), Tip::DefaultStr(Tip::NetErrotMsg));
  SetReply(core::Json::object());
  Press("btn_ok");
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::NetErrorContent));
  StepUntil([] { return PatchConfig::patchInfo() != nullptr; });
  EXPECT_FALSE(engine::GameObject::Find("btn_ok"));
}

TEST_F(Dialogs, TheFirstEndpointThatAnswersIsTheLastAsked) {
  engine::Settings::Override("patchServerUrl", server.Url("/version") + "|" + server.Url("/spare"));
  Begin();
  AwaitGame();
  EXPECT_THAT(server.requests("/spare"), testing::IsEmpty());
}

// A server that accepts and then says nothing holds each of the two attempts for its ten seconds.
TEST_F(Dialogs, AVersionServerThatSaysNothingBringsTheDialogAfterTwoTimeOuts) {
  server.On("/version", {{.body = "{}", .fault = ScriptedServer::Fault::Stall}});
  Begin();
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::NetErrorContent));
  EXPECT_EQ(server.requests("/version").size(), 2);
  EXPECT_THAT(console.errors(), ElementsAre(testing::StartsWith("查询版本服数据失败: ")));
}

// With no endpoint to ask, each retry ends at once and brings the dialog back.
TEST_F(Dialogs, AListWithoutEndpointsBringsTheDialogBackAfterEachRetry) {
  engine::Settings::Override("patchServerUrl", "");
  Begin();
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::NetErrorContent));
  for (const char* list : {"", "|", "||"}) {
    engine::Settings::Override("patchServerUrl", list);
    Press("btn_ok");
    EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::NetErrorContent)) << list;
  }
  EXPECT_THAT(server.requests(), testing::IsEmpty());
}

TEST_F(Dialogs, ASecondStartUpTakesDownTheDialogOfTheFirst) {
  server.On("/version", {{.status = 500}});
  Begin();
  AwaitBox();
  const std::size_t asked = server.requests("/version").size();
  server.On("/version", {{.body = "{}", .fault = ScriptedServer::Fault::Stall}});
  GameEngine::StartUp();
  StepUntil([&] { return server.requests("/version").size() > asked; });
  EXPECT_FALSE(engine::GameObject::Find("Buttons/btn_ok"));
}

TEST_F(Dialogs, ARetryThatCannotEvenAskBringsTheDialogBack) {
  server.On("/version", {{.status = 500}});
  Begin();
  AwaitBox();
  java.Fail("getRealChannelId");
  Press("btn_ok");
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::NetErrorContent));
}

TEST_F(Dialogs, ASuggestionWithoutAnAddressLetsTheGameStart) {
  SetReply({{"ret", 2}, {"suggest_text", R"(new\\nversion)"}});
  Begin();
  EXPECT_EQ(AwaitBox(), "new\nversion");
  Press("btn_ok");
  AwaitGame();
  EXPECT_THAT(console.errors(), ElementsAre("整包更新地址为空"));
  EXPECT_FALSE(CacheUtil::HasKey("CHECKPATCH_UPDATE_TIP"));
}

TEST_F(Dialogs, ASuggestionComesBackUntilItIsDeclinedAndThenNoMore) {
  std::vector<std::string> opened;
  engine::Application::urlOpener = [&](const std::string& url) { opened.push_back(url); };
  SetReply({{"ret", 2},
            {"main_ver", "3"},
            {"sub_ver", "1"},
            {"suggest_text", "Try 3.1"},
            {"patch_url", "https://store.invalid"}});
  Begin();
  EXPECT_EQ(AwaitBox(), "Try 3.1");
  Press("btn_ok");
  EXPECT_THAT(opened, ElementsAre("https://store.invalid"));
  EXPECT_EQ(engine::KeyValueStore(dataFolder / "keys.store").GetInt("Res_State_Updated"), 1);
  Step(2);
  EXPECT_EQ(AwaitBox(), "Try 3.1");
  Press("btn_cancel");
  Step(2);
  EXPECT_FALSE(engine::GameObject::Find("Buttons/btn_ok"));
  AwaitGame();
  EXPECT_EQ(engine::KeyValueStore(dataFolder / "keys.store").GetString("CHECKPATCH_UPDATE_TIP"),
            "3.1");

  GameEngine::StartUp();
  EXPECT_TRUE(AwaitGameOrBox());
  EXPECT_EQ(opened.size(), 1);
}

TEST_F(Dialogs, ARepairStopsTheDownloadAndBeginsWithAnEmptyFolder) {
  release.assets["slow"] = "never complete";
  release.assets["lost"] = "not found";
  const auto bundles = Publish("2").bundles;
  server.On(bundles.at("slow"),
            {{.body = "never complete", .fault = ScriptedServer::Fault::Stall}});
  server.On(bundles.at("lost"), {{.status = 404}});
  Begin();
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::ResUpdateErrorDownload));
  EXPECT_THAT(console.warnings(),
              testing::Contains(testing::StartsWith("更新文件: " + bundles.at("lost") + " 失败!")));
  server.On(bundles.at("slow"), {});
  server.On(bundles.at("lost"), {});
  Press("btn_cancel");
  EXPECT_FALSE(std::filesystem::exists(packages::PackageManager::rootFolder()));
  AwaitGame();
  EXPECT_EQ(server.requests(".manifest").size(), 2);
  EXPECT_TRUE(packages::Downloader::onStartDownload.empty());
}

TEST_F(Dialogs, AFailedFileIsNamedWithItsCauseAndTheFailedDownloadRepeatsNothing) {
  release.assets["lost"] = "not found";
  const std::string lost = Publish("2").bundles.at("lost");
  server.On(lost, {{.status = 404}});
  Begin();
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::ResUpdateErrorDownload));
  // Each attempt that is followed by another says so. The download of that one file ends, and
  // fails as a whole, in the frame in which it fails.
  std::vector<testing::Matcher<std::string>> warnings;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    warnings.push_back(testing::AllOf(
        testing::StartsWith(core::Format("Downloading {0} failed on attempt {1} of 4, and attempt "
                                         "{2} begins now",
                                         lost, attempt, attempt + 1)),
        testing::EndsWith(lost + ": HTTP 404")));
  }
  warnings.push_back(testing::AllOf(testing::StartsWith("更新文件: " + lost + " 失败! "),
                                    testing::EndsWith(lost + ": HTTP 404")));
  EXPECT_THAT(console.warnings(), testing::ElementsAreArray(warnings));

  // A failure as a whole whose cause was reported with its file says nothing more.
  const std::string_view named = "失败! ";
  const std::string reported = console.warnings().back();
  UpdateEvents::DownloadFailed::Broadcast("", reported.substr(reported.find(named) + named.size()));
  EXPECT_THAT(console.warnings(), testing::SizeIs(warnings.size()));
  UpdateEvents::DownloadFailed::Broadcast("", "The manifest could not be saved");
  EXPECT_EQ(console.warnings().back(), "The download failed: The manifest could not be saved");
}

TEST_F(Dialogs, ANoticeComesASecondOfGameTimeLaterAndItsCancelMayOnlyCloseIt) {
  const std::string notice = R"({"title":"维护","content":"Back soon","btn2Type":2})";
  SetReply({{"status", 5}, {"reboot_notice", codec::ToBase64(core::AsBytes(notice))}});
  engine::Time::setTimeScale(0.25f);
  Begin();
  StepUntil([&] { return !server.requests("/version").empty(); });
  // From before the reply arrives, so at least the wait itself.
  float waited = 0;
  StepUntil([&] {
    waited += engine::Time::deltaTime();
    return !!engine::GameObject::Find("UIWindow/Notice");
  });
  EXPECT_GE(waited, 1.0f);
  EXPECT_EQ(TextAt("Notice/Content/Viewport/Content/Notice"), "Back soon");
  EXPECT_EQ(TextAt("Notice/Tip"), "维护");

  SetReply(core::Json::object());
  Press("Notice/Buttons/btn_cancel");
  EXPECT_FALSE(engine::GameObject::Find("UIWindow/Notice"));
  EXPECT_FALSE(engine::Application::isQuitting());
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::NetErrorContent));
  Press("btn_ok");
  AwaitGame();
}

}  // namespace
