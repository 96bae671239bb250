#include "support/player_fixture.h"

#include <nlohmann/json.hpp>

#include "support/build_folder.h"

namespace fs = std::filesystem;

PlayerFixture::PlayerFixture() : binaries(BuildFolder() / "bin"), sample(BuildFolder() / "sample") {
  server.ServeFolder(sample / "site");
  SetVersionReply(core::Json::object());
}

ScriptedServer::Reply PlayerFixture::VersionReply(const core::Json& changes) const {
  core::Json reply = {{"status", 0}, {"res_url", server.Url()}};
  reply.update(changes);
  return {.body = core::WriteJson(reply)};
}

std::unique_ptr<ChildProcess> PlayerFixture::StartPlayer(const std::string& answers,
                                                         std::vector<std::string> wrapper) const {
  wrapper.insert(wrapper.end(), {binaries / "keel-player", "--app", app, "--data", data,
                                 "--version-url", versionUrl, "--headless", "--frames", "1",
                                 "--timeout", "50", "--answer", answers});
  return std::make_unique<ChildProcess>(std::move(wrapper));
}

PlayerFixture::Run PlayerFixture::Play(const std::string& answers,
                                       std::vector<std::string> wrapper) const {
  const auto player = StartPlayer(answers, std::move(wrapper));
  const int exitCode = player->AwaitExit();
  // A sanitizer's exit code is one of the player's own.
  EXPECT_THAT(player->output(), Not(testing::HasSubstr("Sanitizer")));
  return {exitCode, player->output()};
}

void PlayerFixture::ExpectRelease2(const std::string& answers) const {
  const Run run = Play(answers);
  EXPECT_TRUE(run.exitCode == 0 && run.Has(kRelease2)) << run.exitCode << '\n' << run.output;
}

void PlayerFixture::UseEmptyApp() {
  WriteText(folder / "app/settings.json", ReadText(app / "settings.json"));
  app = folder / "app";
}

void PlayerFixture::SetSetting(const std::string& key, const core::Json& value) {
  if (app != folder / "app") {
    fs::copy(app, folder / "app", fs::copy_options::recursive);
    app = folder / "app";
  }
  core::Json settings = core::ParseJson(ReadText(app / "settings.json"));
  settings[key] = value;
  WriteText(app / "settings.json", core::WriteJson(settings));
}

fs::path PlayerFixture::HostFile(const std::string& ending) const {
  for (const fs::path& file : fs::directory_iterator(sample / "site" / kDistribution)) {
    if (file.string().ends_with(ending)) return file;
  }
  throw std::runtime_error("The sample has no file *" + ending);
}

std::vector<std::string> PlayerFixture::FetchedBundles() const {
  std::vector<std::string> names;
  for (const auto& request : server.requests(".rawfile"))
    names.push_back(fs::path(request.path).filename());
  return names;
}
