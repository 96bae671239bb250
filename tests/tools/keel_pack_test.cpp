#include <nlohmann/json.hpp>

#include "launch/version/patch_config.h"
#include "platform/core/text.h"
#include "platform/engine/settings.h"
#include "support/child_process.h"
#include "support/nginx.h"
#include "support/package_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;
using testing::SizeIs;

struct KeelPack : PackageFixture {
  using Arguments = std::vector<std::string>;

  // What the tool printed, after "failed: " if it did.
  static std::string Run(Arguments arguments) {
    arguments.insert(arguments.begin(), KEEL_PACK);
    ChildProcess tool(std::move(arguments));
    const bool failed = tool.AwaitExit() != 0;
    return (failed ? "failed: " : "") + tool.output();
  }

  std::string Pack(const std::string& command, const std::string& version, const fs::path& out,
                   const Arguments& more = {}) {
    Arguments arguments = {command, "--assets", assets,  "--version", version,
                           "--key", key,        "--out", out};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments);
  }

  const fs::path assets = folder / "assets";
  fs::path key = folder / "signing.key";
  const std::string publicKey{core::Trim(Run({"key", "--out", key}))};
};

TEST_F(KeelPack, WritesReleasesThatAClientFollowsFromAStaticWebServer) {
  const std::string code = "HotFix/Hotfix.dll.bytes";
  const std::string oddName = "图 片/" + std::string(200, 'n') + "?#%.png";
  WriteText(assets / code, "code 1");
  WriteText(assets / oddName, "picture");
  WriteText(assets / ".empty", "");
  WriteText(assets / "Music/theme", "tune");
  WriteText(appFolder / "settings.json", R"({"other": 1})");
  const Arguments tags = {"--tag", "Music/=Optional"};
  Pack("ship", "0", appFolder);
  ASSERT_THAT(Pack("ship", "1", appFolder, tags), HasSubstr("4 assets"));
  EXPECT_EQ(core::ParseJson(ReadText(appFolder / "settings.json")),
            (core::Json{{"other", 1}, {"packagePublicKey", publicKey}}));
  // Three bundles, the manifest and the version.
  EXPECT_EQ(std::distance(fs::directory_iterator(shippedFolder), {}), 5);

  const Nginx nginx(folder / "site");
  PatchConfig::SetResHost(nginx.Url());
  engine::Settings::Override("packagePublicKey", publicKey);
  std::vector<std::string> fetched;
  const auto subscription = packages::Downloader::onStartDownload.Subscribe(
      [&](const std::string& file, std::int64_t) { fetched.push_back(file); });

  for (const std::string version : {"2", "3"}) {
    WriteText(assets / code, "code " + version);
    Pack("package", version, site, tags);
    fetched.clear();
    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(Update(), "");
    Finish(package->ClearUnusedCacheFiles());

    EXPECT_THAT(fetched, SizeIs(version == "2" ? 2 : 1));
    EXPECT_THAT(fetched, Contains(EndsWith("bytes.rawfile")));
    EXPECT_THAT(CachedFiles(), SizeIs(2));
    EXPECT_EQ(Load(code), "code " + version);
    EXPECT_EQ(Load(oddName) + Load(".empty") + Load("Music/theme"), "picturetune");
  }
}

TEST_F(KeelPack, GuardsThePrivateKey) {
  EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  const std::string before = ReadText(key);
  EXPECT_THAT(Run({"key", "--out", key}), HasSubstr("failed: keel-pack: Cannot create"));
  EXPECT_EQ(ReadText(key), before);

  key = assets / "signing.key";
  WriteText(key, before);
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("keep --key and --out elsewhere"));
}

TEST_F(KeelPack, SaysWhatIsWrongAndPublishesNothing) {
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("does not exist"));
  core::CreateFolders(assets);
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("holds no files"));
  WriteText(assets / "a", "a");
  EXPECT_THAT(Pack("package", "../1", site), HasSubstr("The version \"../1\" must be"));
  EXPECT_THAT(Pack("package", "1", site, {"--tag", "Music"}), HasSubstr("PREFIX=TAG"));
  EXPECT_THAT(Pack("package", "1", assets / "out"), HasSubstr("elsewhere"));
  WriteText(key, "not a key");
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("is not a key"));
  EXPECT_FALSE(fs::exists(site));
}

}  // namespace
