#include <nlohmann/json.hpp>

#include <functional>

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
using testing::StartsWith;

struct KeelPack : PackageFixture {
  using Arguments = std::vector<std::string>;

  // The application's packaged data records no key yet, as before a studio's first ship.
  KeelPack() { WriteText(appFolder / "settings.json", "{}"); }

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

  // Pointing --out at the site's root publishes where no client looks.
  EXPECT_THAT(Run({"package", "--help"}),
              HasSubstr("<site>/PC/vob_publish/distribution, with Android, IOS or WebGL"));
}

TEST_F(KeelPack, WritesAHostsReleasesOnlyWhereClientsLookForThem) {
  WriteCode();
  const fs::path root = folder / "site";
  for (const fs::path& out :
       {root, root / "PC", root / "vob_publish/distribution", root / "pc/vob_publish/distribution",
        root / "Linux/vob_publish/distribution",
        root / "PC/vob_publish/distribution/DefaultPackage"}) {
    EXPECT_EQ(Pack("package", "1", out),
              "failed: keel-pack: " + out.string() +
                  " is not a folder that clients look in: give --out the platform's folder on the "
                  "host, <site>/PC/vob_publish/distribution, with Android, IOS or WebGL in place "
                  "of PC\n");
  }
  EXPECT_FALSE(fs::exists(root));

  for (const std::string platform : {"PC", "Android", "IOS", "WebGL"}) {
    const fs::path out = root / platform / "vob_publish/distribution";
    EXPECT_THAT(Pack("package", "1", out.string() + "/"), HasSubstr("DefaultPackage 1: 6 assets"));
    EXPECT_TRUE(fs::exists(out / "DefaultPackage.version")) << platform;
  }
  fs::current_path(site);
  EXPECT_THAT(Pack("package", "1", "."), HasSubstr("DefaultPackage 1: 6 assets"));
}

TEST_F(KeelPack, SignsOnlyWithAPrivateKeyFile) {
  WriteCode();
  const std::string privateKey = ReadText(key);
  const fs::path publicFile = folder / "public.key";
  const fs::path earlierFile = folder / "keel's key";
  WriteText(publicFile, publicKey + "\n");
  // As keel-pack wrote a private key before it labelled them.
  WriteText(earlierFile, privateKey.substr(privateKey.find('\n') + 1));
  fs::permissions(earlierFile, fs::perms::owner_read | fs::perms::owner_write);
  for (const fs::path& file : {publicFile, earlierFile}) {
    key = file;
    EXPECT_THAT(Pack("package", "1", site),
                HasSubstr("failed: keel-pack: " + file.string() +
                          " holds a bare key, as a public key does, where --key takes the private "
                          "key file that \"keel-pack key --out\" wrote"));
    EXPECT_FALSE(fs::exists(site));
  }

  // The earlier key file's refusal names the public key that it stands for, and carries it over.
  const std::string refusal = Pack("package", "1", site);
  EXPECT_THAT(refusal, HasSubstr("the application's packagePublicKey is " + publicKey + ";"));
  const std::string remedy = "label it with: ";
  ASSERT_THAT(refusal, HasSubstr(remedy));
  const std::string command(core::Trim(refusal.substr(refusal.find(remedy) + remedy.size())));
  ChildProcess shell({"/bin/sh", "-c", command});
  ASSERT_EQ(shell.AwaitExit(), 0) << command << '\n' << shell.output();
  EXPECT_EQ(ReadText(earlierFile), privateKey);
  EXPECT_EQ(fs::status(earlierFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THAT(Pack("package", "1", site),
              HasSubstr("DefaultPackage 1: 6 assets, written to " + site.string() +
                        "; clients verify it with the public key " + publicKey));

  WriteText(earlierFile, "keel-pack private key\n" + publicKey.substr(4));
  EXPECT_THAT(Pack("package", "2", site), HasSubstr("is not a key that \"keel-pack key\" made"));
}

TEST_F(KeelPack, RefusesAnotherKeyThanTheHostsReleasesWereSignedWith) {
  WriteCode();
  ASSERT_THAT(Pack("package", "1", site), HasSubstr("public key " + publicKey));
  const fs::path signingKey = key;
  key = folder / "other.key";
  const std::string otherKey{core::Trim(Run({"key", "--out", key}))};
  Names written = FilesIn(site);

  // Clients verify every package of a host with one key.
  for (const std::string name : {"DefaultPackage", "Extra"}) {
    EXPECT_THAT(Pack("package", "2", site, {"--name", name}),
                HasSubstr("failed: keel-pack: " + (site / "DefaultPackage_1.manifest").string() +
                          " is signed with the key whose public key is " + publicKey +
                          ", not with this one, whose public key is " + otherKey +
                          ": the clients of this host would refuse the release. Give --key the "
                          "private key of " +
                          publicKey));
  }
  // A folder that keel-pack filled before it recorded the key.
  fs::remove(site / "packagePublicKey");
  EXPECT_THAT(Pack("package", "2", site),
              HasSubstr("DefaultPackage_1.manifest does not verify with this key, whose public "
                        "key is " +
                        otherKey + ": it was signed with another key, or damaged"));
  written.erase("packagePublicKey");
  EXPECT_EQ(FilesIn(site), written);

  EXPECT_THAT(Pack("package", "1", folder / "other site" / ReleasePublisher::kDistributionPath),
              HasSubstr("public key " + otherKey));
  EXPECT_THAT(Pack("ship", "1", appFolder), HasSubstr("public key " + otherKey));
  key = signingKey;
  EXPECT_THAT(Pack("package", "2", site, {"--name", "Extra"}),
              HasSubstr("public key " + publicKey));
  EXPECT_EQ(ReadText(site / "packagePublicKey"), publicKey + "\n");
}

// A damaged record names no key, but every release in the folder is still checked against this
// one, and packing with the host's own key writes the record again.
TEST_F(KeelPack, ADamagedRecordOfTheHostsKeyPassesNoOtherKeyAndIsWrittenAgain) {
  WriteCode();
  ASSERT_THAT(Pack("package", "1", site), HasSubstr("public key " + publicKey));
  const fs::path signingKey = key;
  const fs::path otherKey = folder / "other.key";
  ASSERT_THAT(Run({"key", "--out", otherKey}), Not(StartsWith("failed")));
  for (const std::string& damaged : {std::string("not a key\n"), publicKey.substr(4) + "\n"}) {
    WriteText(site / "packagePublicKey", damaged);
    const Names written = FilesIn(site);
    key = otherKey;
    EXPECT_THAT(Pack("package", "2", site),
                HasSubstr("failed: keel-pack: " + (site / "DefaultPackage_1.manifest").string() +
                          " does not verify with this key"))
        << damaged;
    EXPECT_EQ(FilesIn(site), written);
    EXPECT_EQ(ReadText(site / "packagePublicKey"), damaged);
    key = signingKey;
  }
  EXPECT_THAT(Pack("package", "2", site), HasSubstr("public key " + publicKey));
  EXPECT_EQ(ReadText(site / "packagePublicKey"), publicKey + "\n");
}

TEST_F(KeelPack, RefusesToShipAnotherKeyThanTheApplicationRecords) {
  WriteCode();
  ASSERT_THAT(Pack("ship", "1", appFolder), HasSubstr("public key " + publicKey));
  const fs::path signingKey = key;
  key = folder / "other.key";
  const std::string otherKey{core::Trim(Run({"key", "--out", key}))};
  const fs::path settings = appFolder / "settings.json";
  const std::string recorded = ReadText(settings);
  const Names shipped = FilesIn(shippedFolder);

  WriteText(assets / "a", "a");
  EXPECT_EQ(Pack("ship", "2", appFolder),
            "failed: keel-pack: " + settings.string() + " records the packagePublicKey " +
                publicKey + ", and the public key of --key is " + otherKey +
                ": the clients built with " + settings.string() +
                " would refuse every release signed with --key. Give --key the private key of " +
                publicKey + "; to change the key on purpose, remove packagePublicKey from " +
                settings.string() +
                " first, and publish this build's releases in a host folder of their own\n");
  EXPECT_EQ(ReadText(settings), recorded);
  EXPECT_EQ(FilesIn(shippedFolder), shipped);

  key = signingKey;
  EXPECT_THAT(Pack("ship", "2", appFolder), HasSubstr("7 assets"));
  EXPECT_EQ(ReadText(settings), recorded);

  // A key changed on purpose, as the refusal says.
  key = folder / "other.key";
  WriteText(settings, R"({"packagePublicKey": "not a key", "other": 1})");
  EXPECT_THAT(Pack("ship", "2", appFolder), HasSubstr("public key " + otherKey));
  WriteText(settings, R"({"other": 1})");
  EXPECT_THAT(Pack("ship", "3", appFolder), HasSubstr("public key " + otherKey));
  EXPECT_EQ(core::ParseJson(ReadText(settings)),
            (core::Json{{"other", 1}, {"packagePublicKey", otherKey}}));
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

  // Code that is not Core is neither shipped nor fetched at start. A tag on content only packs.
  WriteText(assets / "Assets/RawResources/Levels/1.txt", "level");
  const Names written = FilesIn(site);
  // A prefix is a plain prefix of the location, and the metadata container is needed too.
  const std::pair<std::string, std::string> cases[] = {
      {"Assets/", "Hotfix.dll.bytes"},
      {"Assets/RawResources/HotFix/Combat", "Combat"},
      {"Assets/RawResources/HotFix/Aot", "AotElements"}};
  for (const auto& [prefix, named] : cases) {
    SCOPED_TRACE(prefix);
    const std::string refusal = Pack("package", "2", site, {"--tag", prefix + "=HD"});
    EXPECT_THAT(refusal, StartsWith("failed: keel-pack: No client could launch this release: it "
                                    "tags Assets/RawResources/HotFix/"));
    EXPECT_THAT(refusal, HasSubstr("/" + named));
    EXPECT_THAT(refusal, EndsWith(" as HD, not as Core, and only Core assets are shipped and "
                                  "fetched at start: give --tag prefixes that leave out "
                                  "Assets/RawResources/HotFix/\n"));
    EXPECT_EQ(refusal.find("PBLib") != std::string::npos, prefix == "Assets/");
    EXPECT_THAT(Pack("ship", "1", appFolder, {"--tag", prefix + "=HD"}),
                HasSubstr("No client could launch"));
    EXPECT_FALSE(fs::exists(shippedFolder));
  }
  EXPECT_EQ(FilesIn(site), written);
  EXPECT_THAT(Pack("package", "2", site,
                   {"--tag", "Assets/=HD", "--tag", "Assets/RawResources/HotFix/=Core"}),
              HasSubstr("DefaultPackage 2: 7 assets"));
  EXPECT_THAT(Pack("package", "3", site, {"--tag", "Assets/RawResources/Levels/=HD"}),
              HasSubstr("DefaultPackage 3: 7 assets"));
  fs::remove_all(assets / "Assets/RawResources/Levels");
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

    const std::string refusal = "holds version 1 of DefaultPackage already, with other content (";
    const std::pair<std::function<Arguments()>, std::string> changes[] = {
        {[&] { return WriteText(assets / "a", "changed"), Arguments(); }, R"("a" has other bytes)"},
        {[&] { return WriteText(assets / "b", "added"), Arguments(); }, R"(this release adds "b")"},
        {[&] { return fs::remove(assets / "a"), Arguments(); }, R"(this release lacks "a")"},
        {[] { return Arguments{"--tag", "a=Other"}; }, R"("a" is tagged Other, not Core)"},
    };
    for (const auto& [change, difference] : changes) {
      const Arguments more = change();
      EXPECT_THAT(Pack(command, "1", out, more),
                  HasSubstr(refusal + difference + "): give this release a new version"));
      fs::remove(assets / "b");
      WriteText(assets / "a", "a");
    }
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
