/*
 * Checks how the host starts and what it offers programs: opening addresses, starting other
 * programs, claiming the data folder and reading the packaged settings. The Application tests run
 * inside the fixture's host, while the others build a host of their own on a temporary folder,
 * after writing its settings.json and, where errors are counted, after starting the console
 * capture.
 */
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "platform/engine/programs.h"
#include "platform/engine/settings.h"
#include "support/engine_fixture.h"
#include "support/packaged_settings.h"

namespace {

using engine::Settings;
using testing::ElementsAre;
using testing::HasSubstr;

using Application = EngineFixture;

TEST_F(Application, OpensOnlyRemoteAddresses) {
  std::vector<std::string> opened;
  // Records the addresses in place of opening them.
  engine::Application::urlOpener = [&](const std::string& url) { opened.push_back(url); };
  // Among the refused are a scheme in capitals, a leading dash that a program could take for an
  // option, a leading space, and a drive letter that looks like a scheme of one letter.
  for (const char* url : {"https://example.invalid/a", "", "/bin/sh", "FILE:///bin/sh", "--help:",
                          " file:x", "./a:b", "C:\\game.exe", "game", "market://details?id=1"}) {
    engine::Application::OpenUrl(url);
  }
  EXPECT_THAT(opened, ElementsAre("https://example.invalid/a", "market://details?id=1"));
}

TEST_F(Application, StartsProgramsWithoutAShell) {
  // A shell would split this name at the spaces and the semicolon and expand $HOME, so the file
  // appears under this name only if the argument is passed on unchanged.
  const auto file = folder / "a name; with $HOME";
  engine::StartProgram({"touch", file});
  StepUntil([&] { return std::filesystem::exists(file); });
  // A program that is not there must be reported to the caller.
  EXPECT_THROW(engine::StartProgram({folder / "missing"}), core::IoError);
}

TEST_F(Application, HoldsItsDataFolderForItselfAlone) {
  try {
    // The path is spelled differently but leads to the folder the fixture's host already holds, so
    // the claim must go by the folder and not by the text of its path.
    const engine::Host second(
        {.dataPath = appFolder, .persistentDataPath = folder / "app/../data"});
    ADD_FAILURE() << "A second host shares the data folder";
  } catch (const core::FolderInUseError& error) {
    EXPECT_EQ(error.what(), "The folder " + dataFolder.string() + " is in use by another process");
  }
  // The failed second host must not have replaced the details of the first.
  EXPECT_EQ(engine::Application::info().dataPath, appFolder);
}

TEST(Host, GoesOnWithADataFolderThatCannotBeMade) {
  const TempFolder app;
  const ConsoleCapture console;
  WriteText(app / "settings.json", kStartableSettings);
  WriteText(app / "data", "a file, not a folder");
  const engine::Host host({.dataPath = app.path(), .persistentDataPath = app / "data"});
  EXPECT_THAT(console.errors(), ElementsAre(HasSubstr((app / "data").string())));
}

TEST(Settings, ComeFromThePackagedData) {
  const TempFolder app;
  const ConsoleCapture console;
  core::Json settings = core::ParseJson(kStartableSettings);
  settings.update({{"host", "a"}, {"port", "b"}, {"list", {"c"}}});
  WriteText(app / "settings.json", core::WriteJson(settings));
  const engine::Host host({.dataPath = app.path(), .persistentDataPath = app / "data"});
  EXPECT_EQ(Settings::GetString("host", "x"), "a");
  EXPECT_EQ(Settings::GetString("absent", "x"), "x");
  EXPECT_THAT(Settings::GetStrings("list", {}), ElementsAre("c"));
  // The setting is text, so the fallback is returned. Asking again with 8 shows that the first
  // fallback was not kept, and the two reads together give one error.
  EXPECT_EQ(Settings::GetInteger("port", 9), 9);
  EXPECT_EQ(Settings::GetInteger("port", 8), 8);
  EXPECT_THAT(console.errors(), ElementsAre(HasSubstr("\"port\"")));
}

TEST(Settings, WithoutTheRequiredOnesTheHostDoesNotStart) {
  const TempFolder app;
  // The setting is present but is a number where text is needed.
  WriteText(app / "settings.json", R"({"packagePublicKey": 7})");
  EXPECT_THAT([&] { engine::Host({.dataPath = app.path(), .persistentDataPath = app / "data"}); },
              testing::ThrowsMessage<engine::SettingsError>(
                  "settings.json: packagePublicKey is not a valid Ed25519 public key"));
}

// The FIFO has no writer, so opening it to read would wait for one for good.
TEST(Settings, ThatAreNotAFileEndTheStartAtOnce) {
  const TempFolder app;
  const std::filesystem::path file = app / "settings.json";
  // The plus turns each lambda into a plain function pointer, so both cases have one type.
  for (const auto& [make, reason] :
       {std::pair{+[](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
                  "it is not a regular file"},
        {+[](const std::filesystem::path& at) { WriteText(at / "settings.json", "{}"); },
         "it is a folder"}}) {
    // The former round leaves its FIFO at this path, and the next needs a folder there.
    std::filesystem::remove_all(file);
    make(file);
    EXPECT_THAT(
        [&] { engine::Host({.dataPath = app.path(), .persistentDataPath = app / "data"}); },
        testing::ThrowsMessage<engine::SettingsError>(
            "settings.json: it cannot be read: Cannot read " + file.string() + ": " + reason));
  }
}

}  // namespace
