/*
 * Relaunches the game through static updater methods and checks what reached the engine. The tests
 * put a platform and a command line into the static engine::Application, make the call, then read
 * the launch platform, the opened link, the quit flag or the saved keys. The command line has to
 * be set before the call, since the launch platform is worked out from it.
 */
#include "foundation/settings/cache_util.h"
#include "launch/update/updater.h"
#include "platform/engine/key_value_store.h"
#include "support/engine_fixture.h"
#include "support/java_side.h"

namespace {

// An empty opened means that no link is expected, as the local string stays untouched when the
// opener is not called.
struct Case {
  std::vector<std::string> arguments;
  std::string platform;
  std::string opened;
};

class Relaunch : public EngineFixture, public testing::WithParamInterface<Case> {};

TEST_P(Relaunch, GoesThroughTheStoreOnTheCommandLineAndQuits) {
  std::string opened;
  // The static opener refers to the local string, so it must not be called once this body has
  // returned.
  engine::Application::urlOpener = [&](const std::string& url) { opened = url; };
  engine::Application::info().commandLine = GetParam().arguments;
  core::Type::Find("FrameWork.Updater")->FindStaticMethod("OnPCRestart")->Invoke(nullptr, {});
  EXPECT_EQ(FrameWork::Updater::launchPlatform(), GetParam().platform);
  EXPECT_EQ(opened, GetParam().opened);
  EXPECT_TRUE(engine::Application::isQuitting());
}

// In order: a value keeps its case and ends before "&"; the key matches in capitals and across
// separate arguments; a value ends at a space even inside quotes, leaving "We with its quote; an
// empty value before a comma is passed over, and the key is also found at the end of xplatform.
INSTANTIATE_TEST_SUITE_P(
    Stores, Relaunch,
    testing::Values(Case{{"game.exe", "-platform=Steam&x"}, "Steam", "steam://rungameid/0"},
                    Case{{"/platform/game", "PLATFORM", "=", "\"wegame\""}, "wegame", ""},
                    Case{{"game", "platform=\"We Game\""}, "\"We", ""},
                    Case{{"game", "platform=,", "xplatform=taptap"},
                         "taptap",
                         "taptap://store.example.invalid/"
                         "app?client_id=000000000000000000&platform=pc&auto_launch=true"},
                    Case{{"game"}, "unknown", ""}));

using PcRelaunch = EngineFixture;

TEST_F(PcRelaunch, StartsNoFileOfTheCurrentFolderThatBearsAStoresWindowsPath) {
  for (const char* windowsPath : {R"(C:\Program Files (x86)\Tencent\WeGame\WeGame.exe)",
                                  R"(C:\Program Files\Tencent\WeGame\WeGame.exe)"}) {
    // A backslash is an ordinary character here, so each path names one file directly inside the
    // folder.
    WriteText(folder / windowsPath, "");
  }
  const std::filesystem::path current = std::filesystem::current_path();
  // Those names are relative here, so they can be met only from this folder.
  std::filesystem::current_path(folder.path());
  engine::Application::info().commandLine = {"game", "-platform=wegame"};
  core::Type::Find("FrameWork.Updater")->FindStaticMethod("OnPCRestart")->Invoke(nullptr, {});
  std::filesystem::current_path(current);
  EXPECT_THAT(console.problems(), testing::IsEmpty());
  EXPECT_TRUE(engine::Application::isQuitting());
}

using Restart = EngineFixture;

TEST_F(Restart, InTheEditorOnlySavesTheKeys) {
  const JavaSide java;
  engine::Application::info().platform = engine::Platform::LinuxEditor;
  CacheUtil::SetInt("progress", 4);
  FrameWork::Updater::Restart();
  EXPECT_THAT(java.calls, testing::IsEmpty());
  // A second store opened on the file sees 4 only if the value has reached the disk.
  EXPECT_EQ(engine::KeyValueStore(dataFolder / "keys.store").GetInt("progress"), 4);
}

TEST_F(Restart, APhoneHasNoLaunchPlatform) {
  engine::Application::info().platform = engine::Platform::Android;
  engine::Application::info().commandLine = {"game", "-platform=steam"};
  FrameWork::Updater::InitializeLaunchPlatform();
  // No value at all, unlike the "unknown" of a PC without the argument.
  EXPECT_EQ(FrameWork::Updater::launchPlatform(), std::nullopt);
}

}  // namespace
