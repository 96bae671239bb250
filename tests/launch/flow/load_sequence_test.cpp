/*
 * Drives full launches, from the version check through the download to the game's entries, and
 * checks what the player sees, what the server is asked and what the game is told. The game module
 * reports each entry to GameProbe, which records it and can throw from it, so one static probe
 * serves both as log and as fault injector. Most tests script the server or publish a release,
 * call Begin, and wait for the game or a box. Calling GameEngine::StartUp afterwards runs the
 * sequence again in the same process. The LongRun tests at the end measure threads, descriptors
 * and heap over many runs or frames.
 */
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <iostream>

#include "foundation/settings/cache_util.h"
#include "launch/config/launch_config.h"
#include "launch/flow/launch_fixture.h"
#include "launch/host/game_engine.h"
#include "launch/hotfix/native_resource_engine.h"
#include "launch/update/update_events.h"
#include "launch/update/updater.h"
#include "launch/version/patch_config.h"
#include "platform/core/format.h"
#include "platform/core/type_builder.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/screen.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/packages/package_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "support/allocations.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::GameObject;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using GameState = GameEngine::GameState;
using Tip = Patch::Config::TipConfig;

// The entry is recorded before the throw, so an entry that fails still shows up in the calls.
struct GameProbe {
  static void Hear(const char* entry) {
    if (isRecording) calls.emplace_back(entry);
    if (failing == entry) throw core::Error("in the game");
  }
  static inline bool isRecording = true;
  static inline std::vector<std::string> calls;
  static inline std::string failing;
};

// The game module finds the probe by these two names at run time, so they must match the strings
// in its Tell function. Being a namespace-scope object, it is registered before the tests run.
const core::Type& kProbe = core::Module::Application().Add(
    core::TypeBuilder<GameProbe>("GameProbe").Method("Hear", &GameProbe::Hear));

// Returns the calls and empties the list, so the next check sees only what came after this one.
std::vector<std::string> TakeCalls() { return std::exchange(GameProbe::calls, {}); }

// The SDK answer is the gate here: resources are ready and the slider is full, but no game entry
// may be called until the answer turns true.
TEST_F(Launch, WaitsForTheSdkThenHandsTheGameEveryFrame) {
  java.Answer("IsSdkInitialized", false);
  int starts = 0;
  GameEngine::onGameStart = [&] { ++starts; };
  SetReply({{"login_url", "https://login.invalid"}});
  Begin();
  // More than three questions show that the launch keeps polling and does not give up after one
  // negative answer.
  StepUntil([&] { return java.CountOf("IsSdkInitialized") > 3; });
  EXPECT_THAT(TakeCalls(), IsEmpty());
  EXPECT_EQ(TextAt("UIWindow/Version"), "版本号 2.16.1");
  EXPECT_EQ(LaunchConfig::instance()->realLoginUrl, "https://login.invalid");
  EXPECT_EQ(TextAt("txt_tips"), Tip::DefaultStr(Tip::EnterGame));
  EXPECT_EQ(GameObject::Find("UIWindow/Slider")->GetComponent<ui::Slider>()->value(), 1);

  java.Answer("IsSdkInitialized", true);
  AwaitGame();
  // The start callback does not run as soon as the engine is enabled. It runs in the frames
  // stepped below, once, and is then cleared.
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(GameObject::FindComponent<GameUpdaterWindow>());
  // Taking the calls here also drops the launch entries, so the exact list further down begins
  // with the two stepped frames.
  EXPECT_EQ(TakeCalls().front(), "launch");
  GameEngine::instance()->onGamePause = [](bool paused) {
    GameProbe::Hear(paused ? "paused" : "resumed");
  };
  GameEngine::serverTime = 1000;
  // Two frames of 16.6 ms add 0.0332 s to the server clock, while deltaTime keeps only the whole
  // 16 ms of the last frame.
  Step(2, 16600us);
  host.SetPaused(true);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(GameEngine::onGameStart);
  EXPECT_EQ(GameEngine::deltaTime, 16);
  EXPECT_NEAR(GameEngine::serverTime, 1000.0332, 1e-3);

  host.Shutdown();
  // The game's own pause entry comes before the onGamePause listener, which puts "pause" ahead of
  // "paused".
  EXPECT_THAT(TakeCalls(),
              ElementsAre("update", "late", "update", "late", "pause", "paused", "destroy"));
  EXPECT_EQ(GameEngine::gameState, GameState::Exited);
  EXPECT_THAT(console.problems(), IsEmpty());
}

TEST_F(Launch, AFailingGameStopsNeitherTheFramesNorTheShutdown) {
  Begin();
  AwaitGame();
  // The listener and the game's Update both throw in the same frame, and LateUpdate must still be
  // reached.
  GameEngine::instance()->onUpdate += [] { throw core::Error("in a listener"); };
  GameProbe::failing = "update";
  TakeCalls();
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("update", "late"));

  GameProbe::failing = "destroy";
  CacheUtil::SetInt("progress", 7);
  GameEngine::Dispose();
  EXPECT_THAT(
      console.errors(),
      ElementsAre(testing::StartsWith("error when destroy GameEngine : Error: in the game")));
  // A new store reads the file itself, so the value is there only if Dispose saved it although the
  // game's Destroy threw.
  EXPECT_EQ(engine::KeyValueStore(dataFolder / "keys.store").GetInt("progress"), 7);
  EXPECT_EQ(GameEngine::gameState, GameState::Destroyed);
  TakeCalls();
  Step();
  EXPECT_THAT(TakeCalls(), IsEmpty());
}

// "launch" is told on the first line of LaunchGame, so the exception leaves the call itself and no
// record is returned.
TEST_F(Launch, AnExceptionInTheSequenceOffersARestart) {
  GameProbe::failing = "launch";
  Begin();
  EXPECT_THAT(AwaitBox(), HasSubstr("启动失败"));
  EXPECT_THAT(console.exceptions(),
              ElementsAre("InvalidOperationError: HotfixEngine.LaunchGame of "
                          "the module Hotfix failed ---> Error: in the game"));
  // Cleared so that the exact list below holds only the calls made by the restart.
  java.calls.clear();
  CacheUtil::SetInt("progress", 9);
  Press("btn_ok");
  // The settings must reach the disk before the restart, since killing the process would lose
  // whatever is only in memory.
  EXPECT_EQ(engine::KeyValueStore(dataFolder / "keys.store").GetInt("progress"), 9);
  EXPECT_THAT(java.calls, ElementsAre("getPackageManager()", HasSubstr("getLaunchIntentForPackage"),
                                      "setFlags(268468224)", "startActivity(object)", "finish()",
                                      "myPid()", HasSubstr("killProcess")));
}

// The game's coroutine throws before its first wait, or after it; either way it never completes
// the record that the launch returned.
class ThrowingLaunch : public Launch, public testing::WithParamInterface<const char*> {};

// The log must read the same as when LaunchGame itself throws, although here the record was
// returned and the failure happens in a coroutine that nobody awaits.
TEST_P(ThrowingLaunch, OffersARestart) {
  GameProbe::failing = GetParam();
  Begin();
  EXPECT_THAT(AwaitBox(), HasSubstr("启动失败"));
  EXPECT_THAT(console.exceptions(),
              ElementsAre("InvalidOperationError: HotfixEngine.LaunchGame of "
                          "the module Hotfix failed ---> Error: in the game"));
  EXPECT_FALSE(GameEngine::instance()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Coroutine, ThrowingLaunch, testing::Values("launching", "launched"));

TEST_F(Launch, CodeThatCannotBeLoadedOffersARestartWithoutWaitingForTheSdk) {
  // The changed size leaves an assembly that cannot be loaded. It is published as release 2, so
  // the client gets it by a normal update.
  release.assets[kCode + "Combat.dll.bytes"].resize(5000);
  Publish("2");
  Begin();
  StepUntil([&] { return std::ranges::count(console.errors(), "fail to load game logic") > 0; });
  EXPECT_THAT(TextAt("Viewport/Content/Notice"), HasSubstr("启动失败"));
  // Further frames give a sequence that wrongly went on the chance to ask for the SDK.
  Step(5);
  EXPECT_EQ(java.CountOf("IsSdkInitialized"), 0);
  EXPECT_FALSE(GameEngine::instance()->isEnabled());
}

// At the last host, that is; its OK tries again from the first.
TEST_F(Launch, APackageThatCannotBeInitialisedAsksToTryAgain) {
  // Kept so that the test can put it back: the override on the next line makes initialisation fail
  // until then.
  const std::string key = engine::Settings::GetString("packagePublicKey", "");
  engine::Settings::Override("packagePublicKey", "");
  Begin();
  EXPECT_EQ(AwaitBox(), "初始化资源失败.");
  EXPECT_THAT(console.errors(), Contains(HasSubstr("packagePublicKey")));
  // The key is still the wrong one, so a second box shows that OK really repeats the
  // initialisation.
  Press("btn_ok");
  EXPECT_EQ(AwaitBox(), "初始化资源失败.");
  engine::Settings::Override("packagePublicKey", key);
  Press("btn_ok");
  AwaitGame();
}

TEST_F(Launch, OnAMobileNetworkItAsksFirstEvenWithADamagedTipFile) {
  engine::Application::info().reachability = engine::Reachability::CarrierDataNetwork;
  WriteText(dataFolder / "PatchConfig.txt",
            "25|{7} broken\r\n26|{0} of {4}\r\n 107 |Go|dropped\r\nx|y\n0|z\n26");
  release.assets["core"] = "needed";
  release.assets["extra"] = "optional";
  // The tag keeps this asset out of the first update, which is why the box counts one file and not
  // two.
  release.tags["extra"] = {"Extra"};
  const PublishedFiles files = Publish("2");
  Begin();
  EXPECT_EQ(AwaitBox(), "发现更新, 更新文件数量 1, 更新大小 0.1MB");
  EXPECT_EQ(TextAt("btn_ok/Text"), "Go");
  // Each line that does not fit is named once, however often its text is shown.
  for (const int current : {0, 1}) UpdateEvents::DownloadUpdate::Broadcast(2, current, 0, 0);
  EXPECT_EQ(TextAt("txt_tips"), "1/2 0.0MB/0.0MB");
  // The wanted number is an index from 0 and the given one a count: with four arguments the last
  // index is 3, so {4} does not fit.
  const auto warning = [](const std::string& line, int wanted, int given) {
    return core::Format(
        "PatchConfig.txt: the line \"{0}\" does not fit the placeholders of its text (The format "
        "text asks for argument {1} of {2}), so the default text is used",
        line, wanted, given);
  };
  EXPECT_THAT(console.warnings(), Contains(warning("25|{7} broken", 7, 2)).Times(1));
  EXPECT_THAT(console.warnings(), Contains(warning("26|{0} of {4}", 4, 4)).Times(1));
  // Twenty frames without an answer to the box must not fetch a single bundle.
  Step(20);
  EXPECT_THAT(server.requests(".rawfile"), IsEmpty());
  Press("btn_ok");
  AwaitGame();
  EXPECT_THAT(server.requests(files.bundles.at("extra")), IsEmpty());

  // The second run gets a reply that asks for all files, so the tagged bundle is fetched as well.
  // The trailing blank in the other switch matters, because without it the overlay is not
  // forbidden.
  SetReply({{"func_switch", {"predownload_all", "overlay_disable "}}});
  GameEngine::StartUp();
  AwaitBox();
  Press("btn_ok");
  AwaitGame();
  EXPECT_EQ(server.requests(files.bundles.at("extra")).size(), 1u);
  // Overlay mode would deactivate the camera object. The switch forbids it, so the camera is still
  // found.
  GameEngine::SetCameraOverlayMode(true);
  EXPECT_TRUE(GameObject::Find("UIRoot/Camera"));
}

// The stored version goes into the query of the first request, so its characters have to be
// escaped: & becomes %26, = becomes %3D, the blank %20 and # %23. Unescaped, it would add a
// parameter of its own and cut off the rest.
TEST_F(Launch, TheQueryCannotBeChangedByAStoredVersion) {
  CacheUtil::SetString("AssetBundleVersionCache", "1&srv=other #");
  Begin();
  AwaitGame();
  EXPECT_THAT(server.requests("/version").at(0).target,
              testing::EndsWith(
                  "&res_ver=1%26srv%3Dother%20%23&package_name=com.example.game&channel_id=1001"));
}

TEST_F(Launch, ASecondRunAsksForARestartOnlyWhenCodeHasChanged) {
  // A first run loads the code that it has downloaded.
  release.assets[kCode + "Combat.dll.bytes"] += "new";
  Publish("2");
  Begin();
  EXPECT_TRUE(AwaitGameOrBox());
  EXPECT_EQ(engine::KeyValueStore::Persistent().GetString("AssetBundleVersionCache"), "2");

  GameEngine::StartUp();
  // The flag makes the run treat the code as already loaded. It is set after StartUp and before
  // the frames in which the run reads it. Release 2 is unchanged here, so no restart is needed.
  GameEngine::instance()->needRestart = true;
  EXPECT_TRUE(AwaitGameOrBox());

  release.assets[kCode + "Combat.dll.bytes"] += "newer";
  Publish("3");
  GameEngine::StartUp();
  GameEngine::instance()->needRestart = true;
  EXPECT_THAT(AwaitBox(), HasSubstr("更新成功,客户端需要重新启动"));
  // Two launches come from the first two runs. The third stops at its box, since the new code
  // cannot replace the code in use.
  EXPECT_THAT(TakeCalls(), Contains("launch").Times(2));
  Step(5);
  EXPECT_FALSE(GameEngine::instance()->isEnabled());
}

// The flag demands the code of an earlier run, but this is the first one. The launch has to stop
// with an error, without calling the game.
TEST_F(Launch, ARunThatMustReuseCodeButHasNoneStops) {
  Begin();
  GameEngine::instance()->needRestart = true;
  StepUntil([] { return NativeResourceEngine::instance()->isReady(); });
  Step(3);
  EXPECT_THAT(console.errors(), ElementsAre("热更后丢失Assembly"));
  EXPECT_FALSE(GameEngine::instance()->isEnabled());
  EXPECT_THAT(TakeCalls(), IsEmpty());
}

// Here OK opens the store page and leaves the box up, so a player who comes back without upgrading
// can press it again. Two presses therefore open the address twice, and the resources are never
// initialised.
TEST_F(Launch, AForcedUpgradeStopsTheStartUnderABoxThatStays) {
  std::vector<std::string> opened;
  engine::Application::urlOpener = [&](const std::string& url) { opened.push_back(url); };
  SetReply({{"ret", 1}, {"patch_url", "https://store.invalid"}});
  Begin();
  EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::PatchDownloadContent));
  Step(5);
  EXPECT_FALSE(NativeResourceEngine::instance()->isReady());
  Press("btn_ok");
  Press("btn_ok");
  EXPECT_THAT(opened, ElementsAre("https://store.invalid", "https://store.invalid"));
  EXPECT_FALSE(PatchConfig::patchInfo());
  EXPECT_FALSE(GameEngine::instance()->isEnabled());
}

TEST_F(Launch, TheTipFileIsReadBeforeTheCheckShowsItsFirstTip) {
  WriteText(dataFolder / "PatchConfig.txt", "11|asking");
  // The stalled reply keeps the check pending, so its tip stays on screen long enough to be read.
  server.On("/version", {{.body = "{}", .fault = ScriptedServer::Fault::Stall}});
  Begin();
  StepUntil([&] { return server.requests("/version").size() == 1; });
  // The package is ready by now, so nothing else holds the check back.
  GameEngine::StartUp();
  StepUntil([&] { return server.requests("/version").size() == 2; });
  EXPECT_EQ(TextAt("txt_tips"), "asking");
}

TEST_F(Launch, ShowsTheDownloadInFilesAndMegabytes) {
  engine::Application::info().reachability = engine::Reachability::CarrierDataNetwork;
  release.assets["core"] = "needed";
  Publish("2");
  Begin();
  // The open box holds back the real download, so only the messages broadcast below move the
  // slider and the text.
  AwaitBox();
  const auto slider = GameObject::Find("UIWindow/Slider")->GetComponent<ui::Slider>();
  struct Case {
    int total, current;
    std::int64_t totalBytes, currentBytes;
    float progress;
    const char* tip;
  };
  // Progress follows the files and not the bytes: 3 of 10 gives 0.3, though 1.5 of 10 MB would be
  // 0.15. A megabyte is 1,048,576 bytes, so 1,572,864 shows as 1.5MB and 10,000 as 0.0MB.
  for (const Case& c : {Case{10, 3, 10'485'760, 1'572'864, 0.3f, "3/10 1.5MB/10.0MB"},
                        Case{10, 0, 10'000, 0, 0, "0/10 0.0MB/0.0MB"}}) {
    UpdateEvents::DownloadUpdate::Broadcast(c.total, c.current, c.totalBytes, c.currentBytes);
    EXPECT_FLOAT_EQ(slider->value(), c.progress);
    EXPECT_EQ(TextAt("txt_tips"), c.tip);
  }

  std::vector<std::pair<int, int>> reports;
  GameBase::Event::UpdateEventGroup listening;
  listening.Add<UpdateEvents::DownloadUpdate>([&](const IUpdateEvent& message) {
    const auto& report = dynamic_cast<const UpdateEvents::DownloadUpdate&>(message);
    reports.emplace_back(report.CurrentDownloadCount, report.TotalDownloadCount);
  });
  Press("btn_ok");
  AwaitGame();
  ASSERT_FALSE(reports.empty());
  // Only the "core" bundle is new in release 2, so the last report has to be one of one.
  EXPECT_EQ(reports.back(), std::pair(1, 1));
}

TEST_F(Launch, AStartUpInMidDownloadLeavesNothingOfTheOldRun) {
  release.assets["big"] = "half of it";
  const std::string bundle = Publish("2").bundles.at("big");
  server.On(bundle, {{.body = "half of it", .fault = ScriptedServer::Fault::Stall}});
  Begin();
  StepUntil([&] { return !server.requests(bundle).empty(); });
  // The stall is lifted before the new run starts, so only the old run is left with half a bundle.
  server.On(bundle, {});
  GameEngine::StartUp();
  AwaitGame();
  EXPECT_THAT(console.problems(), IsEmpty());
  // A second launch would mean that the interrupted run had carried on beside the new one.
  EXPECT_THAT(TakeCalls(), Contains("launch").Times(1));
}

// A setting of 0 or less must not turn the stall watch off: it stands for one second, after which
// each attempt of a stalled bundle ends, and a healthy retry still gets through.
TEST_F(Launch, AStallTimeOutOfZeroOrLessStillEndsAStalledDownload) {
  release.assets["big"] = "half of it";
  const std::string bundle = Publish("2").bundles.at("big");
  server.On(bundle, {{.body = "half of it", .fault = ScriptedServer::Fault::Stall}});
  for (const int seconds : {0, -5}) {
    engine::Settings::Override("stallTimeout", seconds);
    // The first setting is met by a fresh start, the second by the retry behind the box's OK, so
    // the override must come before either.
    if (seconds == 0) {
      Begin();
    } else {
      Press("btn_ok");
    }
    EXPECT_EQ(AwaitBox(), Tip::DefaultStr(Tip::ResUpdateErrorDownload)) << seconds;
  }
  // This counts both rounds together, an average of four attempts for each setting.
  EXPECT_EQ(server.requests(bundle).size(), 8);
  server.On(bundle, {});
  Press("btn_ok");
  AwaitGame();
}

TEST_F(Launch, AnAutomaticPatchEndsAtItsFirstFailure) {
  release.assets["missing"] = "x";
  const std::string bundle = Publish("2").bundles.at("missing");
  server.On(bundle, {{.status = 404}});
  // Begin is never called here, so no version reply has set the host.
  PatchConfig::SetResHost(server.Url());
  const auto patch = [&](bool useActiveManifest) {
    const auto operation = std::make_shared<PatchOperation>(
        "DefaultPackage", "", packages::PlayMode::HostPlayMode, true,
        PatchOperation::EDownloadMode::Tags, std::vector<std::string>(), useActiveManifest);
    operation->Start();
    Await(operation->Completion());
    return operation->error();
  };
  EXPECT_THAT(patch(false),
              testing::StartsWith("Download file failed. file:" + bundle + ", error:"));
  // The bundle can be fetched again, and now the version request fails instead.
  server.On(bundle, {});
  server.On(".version", {{.status = 500}});
  EXPECT_EQ(patch(false), "Update package version failed.");
  // With the active manifest no version is requested, so the 500 reply does not matter and the
  // download goes through.
  EXPECT_EQ(patch(true), "");
}

TEST_F(Launch, OutsidePlayModeNothingIsUpdatedOrLoaded) {
  engine::Application::info().isPlaying = false;
  Begin();
  Step();
  EXPECT_TRUE(GameEngine::instance()->isEnabled());
  EXPECT_THAT(server.requests(), IsEmpty());

  engine::Screen::SetResolution({1080, 2400}, false);
  GameEngine::LoadQualitySettings();
  // The height is brought down to 1080 and the width follows the aspect: 1080 * 1080 / 2400 = 486.
  EXPECT_EQ(engine::Screen::resolution(), (engine::Resolution{486, 1080}));
}

// Under /proc/self each thread or open descriptor is one entry. Reading the descriptor folder
// opens one more, which is counted in every reading and so cancels out in a comparison.
long EntriesOf(const char* folder) { return std::distance(fs::directory_iterator(folder), {}); }

// The sanitizers keep heaps of their own, and look for leaks themselves.
struct Footprint {
  // The initialisers do the measuring, so creating a Footprint takes a reading at that moment.
  long threads = EntriesOf("/proc/self/task");
  long descriptors = EntriesOf("/proc/self/fd");
  // Counts the bytes in use, not the memory that the allocator has been given back and keeps.
  long heap = static_cast<long>(mallinfo2().uordblks);
};

class LongRun : public Launch {
 protected:
  // Threads and descriptors may take some frames to go away after the work, so they are awaited
  // before the heap is compared. The limit of 524,288 bytes allows about 5 KB for each of a
  // hundred rounds, or 5 bytes for each of a hundred thousand frames.
  void ExpectFlatOver(const std::function<void()>& work) {
    const Footprint before;
    work();
    StepUntil([&] {
      const Footprint now;
      return now.threads <= before.threads && now.descriptors <= before.descriptors;
    });
    const long growth = Footprint().heap - before.heap;
    std::cout << "The heap grew by " << growth << " bytes\n";
    EXPECT_LT(growth, 512 * 1024);
  }
};

TEST_F(LongRun, AHundredStartUpsLeaveNothingBehind) {
  const auto rounds = [&](int count) {
    while (count-- > 0) {
      GameEngine::StartUp();
      GameEngine::instance()->needRestart = true;
      AwaitGame();
    }
    // The test's own logs are emptied after the rounds, or they would count as growth of the heap.
    Step(2);
    console.Clear();
    server.ForgetRequests();
    java.calls.clear();
  };
  // Recorded calls would pile up in the vector and spoil both the heap reading and the allocation
  // count.
  GameProbe::isRecording = false;
  Begin();
  AwaitGame();
  // Ten rounds first, so that memory allocated once and then reused is already there at the first
  // reading.
  rounds(10);
  ExpectFlatOver([&] { rounds(100); });
  EXPECT_EQ(AllocationsDuring([&] { Step(100); }), 0u);
}

TEST_F(LongRun, TheSampleGameStaysFlatForAHundredThousandFrames) {
  // Replacing the whole release also drops the recording game that the fixture put in, so the
  // folder's own game code runs.
  release = TestRelease::FromFolder("2", BuildFolder() / "sample/assets-2");
  Publish("2");
  Begin();
  AwaitGame();
  Step(100);
  ExpectFlatOver([&] { Step(100'000); });
  EXPECT_THAT(console.problems(), IsEmpty());
}

}  // namespace
