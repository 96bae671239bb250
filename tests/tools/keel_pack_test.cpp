#include <nlohmann/json.hpp>

#include "launch/version/patch_config.h"
#include "platform/core/text.h"
#include "platform/engine/settings.h"
#include "platform/packages/file_names.h"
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

  // The code assets, and the metadata container of no images.
  void WriteCode() {
    for (const std::string name : {"PBLib", "DataBase", "Combat", "Hotfix"}) {
      WriteText(codeFolder / (name + ".dll.bytes"), name);
    }
    ASSERT_EQ(Run({"container", "--out", codeFolder}), "");
  }

  [[nodiscard]] Names FilesIn(const fs::path& files) const {
    Names names;
    for (const auto& entry : fs::directory_iterator(files)) names.insert(entry.path().filename());
    return names;
  }

  const fs::path assets = folder / "assets";
  const fs::path codeFolder = assets / "Assets/RawResources/HotFix";
  fs::path key = folder / "signing.key";
  const std::string publicKey{core::Trim(Run({"key", "--out", key}))};
};

TEST_F(KeelPack, WritesReleasesThatAClientFollowsFromAStaticWebServer) {
  const std::string code = "Assets/RawResources/HotFix/Hotfix.dll.bytes";
  const std::string oddName = "图 片/" + std::string(200, 'n') + "?#%.png";
  WriteCode();
  WriteText(assets / code, "code 1");
  WriteText(assets / oddName, "picture");
  WriteText(assets / ".empty", "");
  WriteText(assets / "Music/theme", "tune");
  WriteText(appFolder / "settings.json", R"({"other": 1})");
  const Arguments tags = {"--tag", "Music/=Optional"};
  Pack("ship", "0", appFolder);
  ASSERT_THAT(Pack("ship", "1", appFolder, tags), HasSubstr("9 assets"));
  EXPECT_EQ(core::ParseJson(ReadText(appFolder / "settings.json")),
            (core::Json{{"other", 1}, {"packagePublicKey", publicKey}}));
  // Eight bundles, the manifest and the version.
  EXPECT_EQ(std::distance(fs::directory_iterator(shippedFolder), {}), 10);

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

TEST_F(KeelPack, RefusesAReleaseThatNoClientCouldLaunch) {
  WriteCode();
  for (const fs::path& file : fs::directory_iterator(codeFolder)) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadText(file);
    fs::remove(file);
    const std::string name = file.filename();
    const std::string remedy =
        name.starts_with("BaseAotDlls") || name == "AotElements"
            ? "run keel-pack container --out <assets>/Assets/RawResources/HotFix"
            : "put the game's code there";
    EXPECT_THAT(Pack("package", "1", site),
                HasSubstr("failed: keel-pack: No client could launch this release: it lacks "
                          "Assets/RawResources/HotFix/" +
                          name + ": " + remedy));
    EXPECT_THAT(Pack("ship", "1", appFolder), HasSubstr("No client could launch"));
    EXPECT_FALSE(fs::exists(site));
    EXPECT_FALSE(fs::exists(shippedFolder));
    WriteText(file, bytes);
  }
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("DefaultPackage 1: 6 assets"));
  // Only the default package holds code.
  fs::remove_all(codeFolder);
  WriteText(assets / "a", "a");
  EXPECT_THAT(Pack("package", "1", site, {"--name", "Extra"}), HasSubstr("Extra 1: 1 assets"));
}

TEST_F(KeelPack, RefusesToReuseAVersionForOtherContent) {
  WriteCode();
  WriteText(assets / "a", "a");
  for (const auto& [command, out] : {std::pair("package", site), std::pair("ship", appFolder)}) {
    SCOPED_TRACE(command);
    const fs::path files = command == std::string("ship") ? shippedFolder : site;
    ASSERT_THAT(Pack(command, "1", out), HasSubstr("7 assets"));
    const Names written = FilesIn(files);
    const std::string manifest = ReadText(files / "DefaultPackage_1.manifest");
    EXPECT_THAT(Pack(command, "1", out), HasSubstr("7 assets"));

    const std::string refusal = "holds version 1 of DefaultPackage already, with other content";
    WriteText(assets / "a", "changed");
    EXPECT_THAT(Pack(command, "1", out), HasSubstr(refusal));
    WriteText(assets / "a", "a");
    WriteText(assets / "b", "added");
    EXPECT_THAT(Pack(command, "1", out), HasSubstr(refusal));
    fs::remove(assets / "b");
    EXPECT_THAT(Pack(command, "1", out, {"--tag", "a=Other"}), HasSubstr(refusal));
    EXPECT_EQ(FilesIn(files), written);
    EXPECT_EQ(ReadText(files / "DefaultPackage_1.manifest"), manifest);

    WriteText(assets / "a", "changed");
    EXPECT_THAT(Pack(command, "2", out), HasSubstr("7 assets"));
    WriteText(assets / "a", "a");
  }
}

TEST_F(KeelPack, WritesNoManifestThatAClientWouldRefuse) {
  WriteCode();
  WriteText(assets / "a\\b", "a");
  EXPECT_THAT(Pack("package", "1", site),
              HasSubstr("The location \"a\\\\b\" must be a relative path"));
  fs::remove(assets / "a\\b");
  EXPECT_THAT(Pack("package", "1", site, {"--tag", "a=two words"}),
              HasSubstr("The tag \"two words\" must be"));
  EXPECT_FALSE(fs::exists(site));

  // The same rule for any writer, with the client's own limits.
  const auto publish = [&](const std::string& location) {
    return publisher.Publish({"1", {{location, "x"}}}, site);
  };
  for (const std::string& location : std::vector<std::string>{
           "", "/etc/passwd", "../a", "a/../../b", "a//b", "./a", "a/", "a\\b",
           std::string("a\0b", 3), std::string(packages::kMaxAssetPathLength + 1, 'a')}) {
    EXPECT_THROW(publish(location), core::ArgumentError) << location;
  }
  EXPECT_FALSE(fs::exists(site));
  EXPECT_NO_THROW(publish("a/b c/.d/..e"));
}

}  // namespace
