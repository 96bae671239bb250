/*
 * Runs the player as a process against a scripted server and judges it by its exit code, its
 * output, its stored keys and the requests that came in. A test sets up the replies first, then
 * plays with a list of answers for the dialogs. The way under test leads from the version reply
 * over the release's version, manifest and bundles to the running game. Server and data folder
 * outlast a run, so a later run in the same test builds on what an earlier one stored.
 */
#include <nlohmann/json.hpp>

#include <atomic>

#include "platform/codec/text_encoding.h"
#include "platform/engine/key_value_store.h"
#include "support/player_fixture.h"
#include "support/release_publisher.h"

namespace {

namespace fs = std::filesystem;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Fault = ScriptedServer::Fault;
using Player = PlayerFixture;

TEST_F(Player, UpdatesOnceAndThenHasNothingToDo) {
  ExpectRelease2();
  EXPECT_THAT(
      server.requests("/version").at(0).target,
      HasSubstr("?srv=vob_publish&os_type=2&main_ver=2&sub_ver=16&res_ver=1&package_name="));
  EXPECT_EQ(engine::KeyValueStore(data / "keys.store").GetInt("Res_State_Updated"), 1);

  // Without this, the first version request on record would still be that of the first run, and
  // the bundles it fetched would count against the second.
  server.ForgetRequests();
  const Run again = Play();
  EXPECT_THAT(again.output,
              AllOf(HasSubstr(kRelease2), Not(HasSubstr("error")), Not(HasSubstr("warning"))));
  EXPECT_THAT(server.requests("/version").at(0).target, HasSubstr("&res_ver=2&"));
  EXPECT_THAT(FetchedBundles(), IsEmpty());
}

TEST_F(Player, AFirstInstallWithoutAShippedReleaseFetchesEverything) {
  UseEmptyApp();
  ExpectRelease2();
  EXPECT_THAT(server.requests("/version").at(0).target, HasSubstr("&res_ver=0&"));
}

TEST_F(Player, RunsTheShippedReleaseWhileTheHostHasNoOther) {
  // The host names the release that the app already ships, so there is nothing to fetch.
  server.On(".version", {{.body = "1\n"}});
  EXPECT_THAT(Play().output, HasSubstr(kRelease1));
  EXPECT_THAT(FetchedBundles(), IsEmpty());
}

TEST_F(Player, AForcedUpgradeOnlyEverOpensItsAddress) {
  // In a raw string the backslashes are part of the address itself, and the player has to drop
  // them before it opens it.
  SetVersionReply({{"ret", 1}, {"patch_url", R"(https:\/\/store.invalid)"}});
  const Run run = Play("ok,ok");
  // Both answers are spent on opening the address and the box still stands. A run left without an
  // answer ends with 3 here, while cancel at a notice or a network box ends with 1.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_THAT(run.output,
              ContainsRegex("open: https://store.invalid.*open: https://store.invalid"));
  // The version request is the only one: nothing of the release is asked for before the upgrade.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Player, ASuggestedUpgradeComesBackUntilItIsDeclined) {
  SetVersionReply({{"ret", 2},
                   {"main_ver", "3"},
                   {"sub_ver", "1"},
                   {"suggest_text", "Try 3.1"},
                   {"patch_url", "https://store.invalid"}});
  // The ok opens the address and brings the same box back; the cancel lets the update go on.
  EXPECT_THAT(Play("ok,cancel").output,
              ContainsRegex("box: Try 3.1.*open: https://store.invalid.*box: Try 3.1.*release 2"));
  ExpectRelease2();
}

TEST_F(Player, AServerNoticeHoldsTheClientBackUntilItIsAdmitted) {
  const std::string notice =
      R"({"title":"维护","content":"Back soon","btn1":"Again","btn2":"Leave"})";
  const auto closed =
      VersionReply({{"status", 5}, {"reboot_notice", codec::ToBase64(core::AsBytes(notice))}});
  // The cancelled run uses up the first closed reply. The second run gets the other one, answers
  // ok, asks again and is let in by the third.
  server.On("/version", {closed, closed, VersionReply(core::Json::object())});
  const Run left = Play("cancel");
  EXPECT_EQ(left.exitCode, 1);
  EXPECT_THAT(left.output, HasSubstr("box: 维护: Back soon [ok: Again] [cancel: Leave]"));
  ExpectRelease2("ok");
}

// The content holds each control of the second set, U+0080 to U+009F, and after them a no-break
// space and an Å, whose second bytes are in that range too.
TEST_F(Player, AServerTextNeitherControlsTheTerminalNorPrintsLinesOfItsOwn) {
  std::string controls;
  // In UTF-8 these characters are the byte C2 followed by the code itself, so U+0085 is C2 85. Å
  // is C3 85, and a filter that dropped single bytes instead of whole characters would break it.
  for (int code = 0x80; code <= 0x9F; ++code) controls += {'\xC2', static_cast<char>(code)};
  const core::Json notice = {
      {"title", "维护\nrestarting"},
      {"content", "Back\x1B[2J\x7F" + controls + " soon\xC2\xA0\xC3\x85\r\nanswer: ok"},
      {"btn1", "Again"},
      {"btn2", "Leave"}};
  const std::string encoded = codec::ToBase64(core::AsBytes(core::WriteJson(notice)));
  SetVersionReply({{"status", 5}, {"reboot_notice", encoded}});
  const Run run = Play("cancel");
  EXPECT_EQ(run.exitCode, 1);
  // Of the escape sequence only the control character goes, which leaves "[2J" as harmless text.
  // Each line break turns into " / ", and \r\n counts as one.
  EXPECT_THAT(run.output,
              HasSubstr("box: 维护 / restarting: Back[2J soon\xC2\xA0\xC3\x85 / answer: "
                        "ok [ok: Again] [cancel: Leave]"));
  EXPECT_THAT(run.output, Not(AnyOf(HasSubstr("\nrestarting"), HasSubstr("\nanswer: ok"),
                                    HasSubstr("\x1B"), HasSubstr("\x7F"), HasSubstr("\r"))));
}

// An address from the server is printed when it is opened, refused or given up on.
TEST_F(Player, AServerAddressPrintsNoLinesOfItsOwn) {
  const std::string forged = "sample game running: release 9";
  const std::pair<core::Json, std::string> cases[] = {
      {{{"ret", 1}, {"patch_url", "https://store.invalid\n" + forged}},
       "open: https://store.invalid / " + forged + "\n"},
      {{{"ret", 1}, {"patch_url", "store.invalid\n" + forged}},
       "error: Refused to open \"store.invalid / " + forged + "\": it is not a remote address\n"},
      {{{"res_urls", {ScriptedServer::DeadUrl() + "\n" + forged, server.Url()}}},
       "warning: " + ScriptedServer::DeadUrl() + " / " + forged},
  };
  for (const auto& [reply, line] : cases) {
    SetVersionReply(reply);
    const Run run = Play("ok");
    // The forged text may appear inside a line, but never at the start of one, where it would pass
    // for the player's own report.
    EXPECT_THAT(run.output, AllOf(HasSubstr(line), Not(HasSubstr("\n" + forged)))) << reply;
  }
}

TEST_F(Player, EveryBadReplyLeadsToTheNetworkDialogAndARetryGoesOn) {
  server.On("/version", {{},
                         {.body = "<html>"},
                         {.body = R"({"status":"0"})"},
                         {.body = R"({"res_urls":[null]})"},
                         {.status = 500},
                         {.body = "half of it", .fault = Fault::Cut},
                         VersionReply({{"reboot_notice", "?"}})});
  const Run run = Play("ok,ok,ok,ok,ok");
  // Each of the five answers has to meet a network box of its own before the release runs.
  EXPECT_THAT(run.output, ContainsRegex("(box: 温馨提示: 当前网络不可用.*){5}release 2"));

  versionUrl = ScriptedServer::DeadUrl();
  EXPECT_EQ(Play("cancel").exitCode, 1);
}

TEST_F(Player, AnAdmittingReplyWithoutAHostSaysSo) {
  // An empty address in the list counts as no host, just like a missing list.
  for (const core::Json& hosts :
       {core::Json{{"res_url", nullptr}}, core::Json{{"res_url", nullptr}, {"res_urls", {""}}}}) {
    SetVersionReply(hosts);
    const Run run = Play("ok");
    EXPECT_EQ(run.exitCode, 3) << hosts;
    EXPECT_THAT(run.output, HasSubstr("error: The version reply names no resource host")) << hosts;
  }
  SetVersionReply({{"res_url", nullptr}, {"res_urls", {server.Url()}}});
  const Run run = Play();
  EXPECT_THAT(run.output, AllOf(HasSubstr(kRelease2), Not(HasSubstr("error"))));
}

TEST_F(Player, MovesOnSilentlyToTheThirdHost) {
  ScriptedServer liar;
  // This host names the right release, so it is found out only at its manifest. The last check
  // proves that it was really asked.
  liar.On(".version", {{.body = "2"}});
  liar.On(".manifest", {{.body = "<html>"}});
  SetVersionReply({{"res_urls", {ScriptedServer::DeadUrl(), liar.Url(), server.Url()}}});
  ExpectRelease2();
  EXPECT_EQ(liar.requests(".manifest").empty(), false);
}

TEST_F(Player, OkAfterAFailedManifestStartsOverInsteadOfRunningTheOldRelease) {
  std::atomic<bool> isHealthy = false;
  server.Intercept([&](const auto& request, auto& reply) {
    // The manifest is served only after the version has been asked for again, so a retry of the
    // manifest alone would go on failing.
    if (request.path.ends_with(".version") && server.requests(".version").size() > 1)
      isHealthy = true;
    if (request.path.ends_with(".manifest") && !isHealthy) reply = {.status = 404};
  });
  EXPECT_THAT(Play("ok").output, ContainsRegex("更新失败,请检查网络是否连接.*release 2"));
}

TEST_F(Player, ACorruptBundleIsRetriedOrRepaired) {
  // Four failed attempts lead to one box, so eight bad answers make two: ok tries again, and
  // cancel at the second starts the repair. The count goes down only for this bundle, as the path
  // is compared first.
  std::atomic<int> badAnswers = 8;
  server.Intercept([&](const auto& request, auto& reply) {
    if (request.path.ends_with(HostFile("ombat.dll.bytes.rawfile").filename().string()) &&
        badAnswers-- > 0)
      reply.fault = Fault::Corrupt;
  });
  WriteText(data / "Packages/stray", "");
  EXPECT_THAT(Play("ok,cancel").output,
              ContainsRegex("(更新失败,请稍后重试[^\n]*修复资源.*){2}release 2"));
  // The stray file belongs to no release; that it is gone shows that the repair cleared the
  // folder.
  EXPECT_FALSE(fs::exists(data / "Packages/stray"));
}

// The stall time-out is two seconds here, longer than the trickle's pause between two bytes, and
// shorter than the slow line takes for a level. A host that starts fast fails as well once it
// trickles: its first attempt moved the file on and is not charged, but the four that trickle
// are.
TEST_F(Player, AHostThatTricklesEndsTheUpdateButASlowLineRunsTheNewRelease) {
  SetSetting("stallTimeout", 2);
  const std::string combat = HostFile("ombat.dll.bytes.rawfile").filename().string();
  const std::string level = HostFile("_levels_4.txt.rawfile").filename().string();
  for (const std::size_t fastBytes : {0, 8 * 1024}) {
    server.ForgetRequests();
    server.Intercept([&](const auto& request, auto& reply) {
      if (!request.path.ends_with(combat)) return;
      reply.bytesPerSecond = 1;
      reply.fastBytes = fastBytes;
    });
    const Run trickled = Play();
    EXPECT_EQ(trickled.exitCode, 3) << trickled.output;
    EXPECT_THAT(trickled.output, AllOf(HasSubstr("box: 温馨提示: 更新失败,请稍后重试"),
                                       Not(HasSubstr("the time ran out"))));
    EXPECT_EQ(server.requests(combat).size(), fastBytes == 0 ? 4u : 5u) << fastBytes;
  }

  server.ForgetRequests();
  server.Intercept([&](const auto& request, auto& reply) {
    if (request.path.ends_with(combat) || request.path.ends_with(level))
      reply.bytesPerSecond = 32 * 1024;
  });
  // In a new data folder both files have to be fetched again, whatever the failed runs have
  // stored.
  data = folder / "fresh";
  ExpectRelease2();
  // One request for each of the two files, so neither slow download was given up and repeated.
  EXPECT_EQ(server.requests(combat).size() + server.requests(level).size(), 2u);
}

// A host that answers the request for the rest of a cut file with an error sends the whole file to
// one without a range: the update asks for that, and runs the new release in the same start.
TEST_F(Player, AnErrorToARequestForTheRestFetchesTheWholeFile) {
  const std::string hotfix = HostFile("_hotfix.dll.bytes.rawfile").filename().string();
  for (const int status : {416, 403, 501}) {
    server.ForgetRequests();
    // Only the first request without a range is cut, so the second one can bring the whole file.
    std::atomic<int> cuts = 1;
    server.Intercept([&](const auto& request, auto& reply) {
      if (!request.path.ends_with(hotfix)) return;
      if (request.headers.contains("Range")) {
        reply = {.status = status};
      } else if (cuts-- > 0) {
        reply.fault = Fault::Cut;
      }
    });
    // Each status gets its own folder, or the bundle stored in the round before would not be
    // fetched at all.
    data = folder / ("data-" + std::to_string(status));
    ExpectRelease2();
    std::vector<bool> ranged;
    for (const auto& request : server.requests(hotfix))
      ranged.push_back(request.headers.contains("Range"));
    EXPECT_EQ(ranged, (std::vector<bool>{false, true, false})) << status;
  }
}

TEST_F(Player, ABrokenModuleOffersARestartThatReallyStartsAgain) {
  const ReleasePublisher publisher;
  TestRelease release = TestRelease::FromFolder("4", sample / "assets-2");
  app = folder / "app";
  publisher.Ship(TestRelease::FromFolder("1", sample / "assets-1"), app);
  publisher.Publish(release, folder / "site" / kDistribution);
  release.version = "3";
  // The module is changed before it is packed, so its bundle downloads as a proper part of release
  // 3 and fails only when it is loaded.
  release.assets["Assets/RawResources/HotFix/Combat.dll.bytes"].resize(5000);
  publisher.Publish(release, folder / "site" / kDistribution);
  server.ServeFolder(folder / "site");
  // The first start is sent to the broken release 3 and the next one to 4, which holds the assets
  // that print "release 2". Only a restart that asks for the version again can get there.
  server.On(".version", {{.body = "3"}, {.body = "4"}});

  EXPECT_THAT(Play("ok").output,
              ContainsRegex("fail to load game logic.*启动失败.*restarting.*release 2"));
}

TEST_F(Player, QuitsInOrderInTheMiddleOfEachStage) {
  for (const std::string ending : {"/version", ".version", ".manifest", "bytes.rawfile"}) {
    std::atomic<bool> isReached = false;
    server.Intercept([&isReached, ending](const auto& request, auto& reply) {
      if (!request.path.ends_with(ending)) return;
      reply = {.body = "half of it", .fault = Fault::Stall};
      // The first matching request wakes the test, which then knows that the player is in this
      // stage, with half a reply and no more to come.
      if (!isReached.exchange(true)) isReached.notify_all();
    });
    const auto player = StartPlayer();
    isReached.wait(false);
    player->Signal(SIGTERM);
    // A player that the signal had simply killed would give 128 + SIGTERM, which is 143; 1 means
    // that it ended by itself.
    EXPECT_EQ(player->AwaitExit(), 1) << ending;
    EXPECT_THAT(player->output(), Not(AnyOf(HasSubstr("Sanitizer"), HasSubstr("error"),
                                            HasSubstr("the time ran out"))));
    // The interceptor refers to this round's flag, so it has to go before the flag does.
    server.Intercept(nullptr);
  }
  // After four broken-off runs in the same data folder, the update still comes through.
  ExpectRelease2();
}

// As when the output goes to `head -1`: the player writes to a pipe whose reader has gone.
TEST_F(Player, AnOutputWithoutAReaderStillEndsInOrder) {
  // Perl closes the reading end, puts the writing end in place of the standard output and becomes
  // the player. An ignored SIGPIPE would be inherited, so it is set back to its default, which
  // ends a process at its first write to such a pipe.
  const std::vector<std::string> readerGone = {
      "perl", "-e",
      R"($SIG{PIPE} = "DEFAULT"; pipe(my $in, my $out) or die; close $in;)"
      R"( open(STDOUT, ">&", $out) or die; exec @ARGV or die)"};
  const Run run = Play("", readerGone);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // What the player printed is lost with the pipe, so the stored key has to show that the update
  // was finished.
  EXPECT_EQ(engine::KeyValueStore(data / "keys.store").GetInt("Res_State_Updated"), 1);
}

}  // namespace
