/*
 * Runs the keel-player program as a child process with settings, data folders or options that it
 * has to refuse, and checks its exit code and its message. The settings and folder cases change
 * the fixture's app or data path and then call Play(), while the option case builds its own
 * command line. Refused settings and folders end with code 1, an unknown option with code 2. The
 * first two tests also check that the server received no request.
 */
#include <nlohmann/json.hpp>

#include "support/packaged_settings.h"
#include "support/player_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using PlayerStart = PlayerFixture;

TEST_F(PlayerStart, EndsAtOnceWithTheSettingThatStopsIt) {
  // The good key has to be read here, while app still points at the fixture's own folder; further
  // down app moves to a folder that holds only what each case writes.
  const std::string key = core::ParseJson(ReadText(app / "settings.json"))["packagePublicKey"];
  const std::pair<const char*, std::string> cases[] = {
      {"there is no such file in ", ""},
      {"it is empty", " \n"},
      {"it is not valid JSON", R"({"packagePublicKey": ")" + key},
      {"it does not hold a JSON object", R"(["packagePublicKey"])"},
      {"packagePublicKey is missing", R"({"applicationId": "invalid.example.sample"})"},
      {"packagePublicKey is not a valid Ed25519 public key", R"({"packagePublicKey": ""})"},
      {"packagePublicKey is not a valid Ed25519 public key", R"({"packagePublicKey": 7})"},
      {"packagePublicKey is not a valid Ed25519 public key", R"({"packagePublicKey": "AAAA"})"},
      {"packagePublicKey is not a valid Ed25519 public key",
       R"({"packagePublicKey": "#)" + key.substr(1) + R"("})"}};
  app = folder / "app";
  for (const auto& [problem, settings] : cases) {
    fs::create_directories(app);
    // An empty string stands for no file at all, so the file that counts as empty has to hold
    // something: a space and a line break.
    if (!settings.empty()) WriteText(app / "settings.json", settings);
    const Run run = Play();
    EXPECT_EQ(run.exitCode, 1) << settings;
    EXPECT_THAT(run.output, HasSubstr(std::string("keel-player: settings.json: ") + problem))
        << settings;
    EXPECT_THAT(run.output, Not(HasSubstr("the time ran out"))) << settings;
    fs::remove_all(app);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PlayerStart, RefusesADataFolderThatCannotBeOne) {
  fs::create_symlink(folder / "nowhere", folder / "broken");
  WriteText(folder / "file", "");
  const std::pair<fs::path, std::string> cases[] = {
      {folder / "broken", "it is a link that leads nowhere"},
      {folder / "file", "it is a file"},
      {"/dev/null", "it is a device"},
      {folder / "file/data", (folder / "file").string() + " is a file"},
  };
  for (const auto& [refused, reason] : cases) {
    data = refused;
    const Run run = Play();
    EXPECT_EQ(run.exitCode, 1) << refused;
    EXPECT_THAT(run.output, HasSubstr("keel-player: --data: " + refused.string() +
                                      " cannot be a folder: " + reason));
  }
  // The link's target must still be absent: the player may not create a folder through the link.
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PlayerStart, NamesAnOptionThatItDoesNotKnow) {
  // The second command puts the unknown option between known ones, and the message must name
  // --bogus alone.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--bogus"}, {"--app", app, "--bogus", "--data", data}}) {
    std::vector<std::string> command = {binaries / "keel-player"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess player(command);
    EXPECT_EQ(player.AwaitExit(), 2);
    EXPECT_THAT(player.output(),
                AllOf(HasSubstr("not expected: --bogus"), Not(HasSubstr("--app"))));
  }
}

}  // namespace
