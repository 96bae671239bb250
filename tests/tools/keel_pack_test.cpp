/*
 * Runs the keel-pack tool as a child process on a small game's assets and checks what it prints,
 * how it exits and which files it leaves. A test fills the assets folder, then calls Pack, which
 * adds that folder and the key to the command line and hands it to Run. The first test goes on to
 * serve the output with nginx and to update a client from it in this process. The others often
 * expect a refusal, compare folders before and after it, then cure the fault and expect success.
 * Many refusals are compared word for word, so rewording the tool's messages breaks tests here.
 */
#include <nlohmann/json.hpp>

#include <functional>

#include "launch/version/patch_config.h"
#include "platform/core/format.h"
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

// Pack reads key at the moment of the call, so a test changes the signing key by assigning to it,
// while publicKey stays that of the first key made.
struct KeelPack : PackageFixture {
  using Arguments = std::vector<std::string>;

  // The application's packaged data records no key yet, as before a studio's first ship.
  KeelPack() { WriteText(appFolder / "settings.json", "{}"); }

  // What the tool printed, after "failed: " if it did.
  static std::string Run(Arguments arguments) {
    // The program's path goes in front of its arguments, as argv[0] does.
    arguments.insert(arguments.begin(), KEEL_PACK);
    ChildProcess tool(std::move(arguments));
    // A nonzero exit becomes the prefix "failed: ", so one string lets a test match the status and
    // the words together.
    const bool failed = tool.AwaitExit() != 0;
    return (failed ? "failed: " : "") + tool.output();
  }

  std::string Pack(const std::string& command, const std::string& version, const fs::path& out,
                   const Arguments& more = {}) {
    // Options in more come last, after --out, and tests pass them as a flag and its value, such as
    // "--tag", "Music/=Optional".
    Arguments arguments = {command, "--assets", assets,  "--version", version,
                           "--key", key,        "--out", out};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments);
  }

  // An assembly that the build made, as in "release-2/Hotfix".
  static std::string Code(const std::string& name) {
    // KEEL_TEST_CODE is a string literal that the compiler joins with "/" before the first +, so
    // "code/Combat" gives the file code/Combat.dll.bytes below it.
    return ReadText(KEEL_TEST_CODE "/" + name + ".dll.bytes");
  }

  // The code assets of release 1, and the metadata container of no images.
  void WriteCode() {
    // Four assemblies here and two files from the container command make the 6 assets that later
    // counts start from; a test that adds one visible file expects 7.
    for (const std::string name : {"PBLib", "DataBase", "Combat", "Hotfix"}) {
      WriteText(codeFolder / (name + ".dll.bytes"), Code("code/" + name));
    }
    // The command prints nothing when it succeeds, and a failure would add "failed: ", so an empty
    // string shows both. ASSERT_EQ needs this function to return void.
    ASSERT_EQ(Run({"container", "--out", codeFolder}), "");
  }

  // Lists the names directly in the folder, without their contents. Equal sets before and after
  // show that no file came or went; where a rewritten file matters, tests compare its text too.
  [[nodiscard]] Names FilesIn(const fs::path& files) const {
    Names names;
    for (const auto& entry : fs::directory_iterator(files)) names.insert(entry.path().filename());
    return names;
  }

  const fs::path assets = folder / "assets";
  const fs::path codeFolder = assets / "Assets/RawResources/HotFix";
  fs::path key = folder / "signing.key";
  // Members are initialised in the order of declaration, so key must stand above this one: the
  // tool writes the private key to that path and prints the public key, whose line end Trim
  // removes. The fixture is built anew for each test, and so is the key pair.
  const std::string publicKey{core::Trim(Run({"key", "--out", key}))};
};

TEST_F(KeelPack, WritesReleasesThatAClientFollowsFromAStaticWebServer) {
  const std::string code = "Assets/RawResources/HotFix/Hotfix.dll.bytes";
  // A space, characters beyond ASCII, a long name and ?, # and %, which have a meaning in a URL,
  // must survive packing and loading. This asset is shipped, so the client loads it without a
  // download.
  const std::string oddName = "图 片/" + std::string(200, 'n') + "?#%.png";
  WriteCode();
  WriteText(assets / oddName, "picture");
  // A file of no bytes still counts as an asset and must load as an empty string.
  WriteText(assets / "empty", "");
  WriteText(assets / "Music/theme", "tune");
  WriteText(appFolder / "settings.json", R"({"other": 1})");
  const Arguments tags = {"--tag", "Music/=Optional"};
  // Version 0 is shipped without tags, so Music/theme goes with it. Version 1 tags that file
  // Optional, which keeps it out of the shipped folder: of 9 assets, 8 are shipped. Anything left
  // of version 0 would raise the count of files below above 10.
  Pack("ship", "0", appFolder);
  ASSERT_THAT(Pack("ship", "1", appFolder, tags), HasSubstr("9 assets"));
  // Shipping adds the key to the settings and keeps the member that was there.
  EXPECT_EQ(core::ParseJson(ReadText(appFolder / "settings.json")),
            (core::Json{{"other", 1}, {"packagePublicKey", publicKey}}));
  // Eight bundles, the manifest and the version.
  EXPECT_EQ(std::distance(fs::directory_iterator(shippedFolder), {}), 10);

  const Nginx nginx(folder / "site");
  PatchConfig::SetResHost(nginx.Url());
  engine::Settings::Override("packagePublicKey", publicKey);
  std::vector<std::string> fetched;
  // fetched is declared before the subscription, so it outlives the callback that refers to it.
  const auto subscription = packages::Downloader::onStartDownload.Subscribe(
      [&](const std::string& file, std::int64_t) { fetched.push_back(file); });

  // Each round changes Hotfix alone. For version 2 the client fetches 2 files, Hotfix and
  // Music/theme, which was not shipped; for version 3 the cached Music/theme serves again and
  // Hotfix is the 1 file fetched. Once unused files are cleared, the cache holds 2 in both rounds,
  // as the Hotfix of the round before is gone.
  for (const std::string version : {"2", "3"}) {
    const std::string release = Code("release-" + version + "/Hotfix");
    WriteText(assets / code, release);
    Pack("package", version, site, tags);
    // Emptied before the restart, so that the count is of this round alone.
    fetched.clear();
    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(Update(), "");
    Finish(package->ClearUnusedCacheFiles());

    EXPECT_THAT(fetched, SizeIs(version == "2" ? 2 : 1));
    EXPECT_THAT(fetched, Contains(EndsWith("bytes.rawfile")));
    EXPECT_THAT(CachedFiles(), SizeIs(2));
    EXPECT_EQ(Load(code), release);
    EXPECT_EQ(Load(oddName) + Load("empty") + Load("Music/theme"), "picturetune");
  }
}

// A private key is readable and writable by its owner alone, an existing key file is not
// overwritten, and a key below the assets folder is refused, since it would lie among the files to
// publish.
TEST_F(KeelPack, GuardsThePrivateKey) {
  EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  const std::string before = ReadText(key);
  EXPECT_THAT(Run({"key", "--out", key}), HasSubstr("failed: keel-pack: Cannot create"));
  EXPECT_EQ(ReadText(key), before);

  // The same key, now inside --assets: what is refused is its place, not its content.
  key = assets / "signing.key";
  WriteText(key, before);
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("keep --key and --out elsewhere"));
}

// The first steps each cure the fault of the step before to reach the next check, so their order
// matters: the assets folder goes from absent to empty, then to one hidden file, then to a visible
// one.
TEST_F(KeelPack, SaysWhatIsWrongAndPublishesNothing) {
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("does not exist"));
  core::CreateFolders(assets);
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("holds no files"));
  WriteText(assets / ".DS_Store", "");
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("holds no files that are not hidden"));
  WriteText(assets / "a", "a");
  // A version becomes part of file names such as DefaultPackage_1.manifest, so "../1" must not
  // pass as one.
  EXPECT_THAT(Pack("package", "../1", site), HasSubstr("The version \"../1\" must be"));
  EXPECT_THAT(Pack("package", "1", site, {"--tag", "Music"}), HasSubstr("PREFIX=TAG"));
  EXPECT_THAT(Pack("package", "1", assets / "out"), HasSubstr("elsewhere"));
  WriteText(key, "not a key");
  EXPECT_THAT(Pack("package", "1", site), HasSubstr("is not a key"));
  // One check at the end covers the refusals above that were given site, since any that wrote
  // there would have left the folder.
  EXPECT_FALSE(fs::exists(site));

  // Pointing --out at the site's root publishes where no client looks.
  EXPECT_THAT(Run({"package", "--help"}),
              HasSubstr("<site>/PC/vob_publish/distribution, with Android, IOS or WebGL"));
}

TEST_F(KeelPack, WritesAHostsReleasesOnlyWhereClientsLookForThem) {
  WriteCode();
  const fs::path root = folder / "site";
  // The folders go wrong in different ways: too short, no platform, pc in lower case, Linux, which
  // is no platform here, x in place of vob_publish, and one level too deep.
  for (const fs::path& out :
       {root, root / "PC", root / "vob_publish/distribution", root / "pc/vob_publish/distribution",
        root / "Linux/vob_publish/distribution", root / "PC/x/distribution",
        root / "PC/vob_publish/distribution/DefaultPackage"}) {
    EXPECT_EQ(Pack("package", "1", out),
              "failed: keel-pack: " + out.string() +
                  " is not a folder that clients look in: give --out the platform's folder on the "
                  "host, <site>/PC/vob_publish/distribution, with Android, IOS or WebGL in place "
                  "of PC\n");
  }
  // The refusal comes before any folder is made, so not even the site's root exists.
  EXPECT_FALSE(fs::exists(root));

  for (const std::string platform : {"PC", "Android", "IOS", "WebGL"}) {
    const fs::path out = root / platform / "vob_publish/distribution";
    // A trailing slash does not make the path another folder.
    EXPECT_THAT(Pack("package", "1", out.string() + "/"), HasSubstr("DefaultPackage 1: 6 assets"));
    EXPECT_TRUE(fs::exists(out / "DefaultPackage.version")) << platform;
  }
  // current_path throws for a folder that does not exist, so this must follow the loop that fills
  // site. From here "." is a host's folder by where the process stands, not by its spelling.
  fs::current_path(site);
  EXPECT_THAT(Pack("package", "1", "."), HasSubstr("DefaultPackage 1: 6 assets"));

  // A shipped copy holds the application's settings, which no host should publish.
  const Names served = FilesIn(site);
  // The refusal quotes --out as given, even ".", but names the host's folder in full.
  for (const fs::path& out : {site, site / "app", fs::path(".")}) {
    EXPECT_EQ(Pack("ship", "1", out),
              "failed: keel-pack: " + out.string() + " is in a host's folder, " + site.string() +
                  ", where whatever lies is public: give --out the application's packaged data, "
                  "and publish to the host's folder with package\n");
  }
  EXPECT_EQ(FilesIn(site), served);
  // PC/app lies beside the distribution folder, not in it, so shipping there is accepted.
  EXPECT_THAT(Pack("ship", "1", root / "PC/app"), HasSubstr("DefaultPackage 1: 6 assets"));
}

TEST_F(KeelPack, SignsOnlyWithAPrivateKeyFile) {
  WriteCode();
  const std::string privateKey = ReadText(key);
  const fs::path publicFile = folder / "public.key";
  // The space and the apostrophe make this a path that a shell misreads unless the suggested
  // command quotes it.
  const fs::path earlierFile = folder / "keel's key";
  WriteText(publicFile, publicKey + "\n");
  // As keel-pack wrote a private key before it labelled them.
  WriteText(earlierFile, privateKey.substr(privateKey.find('\n') + 1));
  fs::permissions(earlierFile, fs::perms::owner_read | fs::perms::owner_write);
  // Neither file has the label line that a private key file starts with, so both are refused
  // before anything is written. The loop leaves key at earlierFile, and the rest of the test
  // relies on that.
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
  // The command runs exactly as printed, in a real shell, to show that it can be pasted.
  ChildProcess shell({"/bin/sh", "-c", command});
  ASSERT_EQ(shell.AwaitExit(), 0) << command << '\n' << shell.output();
  // Labelling gives back the very text that the tool wrote at first, and the file's mode stays at
  // owner read and write.
  EXPECT_EQ(ReadText(earlierFile), privateKey);
  EXPECT_EQ(fs::status(earlierFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THAT(Pack("package", "1", site),
              HasSubstr("DefaultPackage 1: 6 assets, written to " + site.string() +
                        "; clients verify it with the public key " + publicKey));

  // The right label stands over text that is no private key: the label alone does not make a file
  // pass.
  WriteText(earlierFile, "keel-pack private key\n" + publicKey.substr(4));
  EXPECT_THAT(Pack("package", "2", site), HasSubstr("is not a key that \"keel-pack key\" made"));
}

TEST_F(KeelPack, RefusesAnotherKeyThanTheHostsReleasesWereSignedWith) {
  WriteCode();
  ASSERT_THAT(Pack("package", "1", site), HasSubstr("public key " + publicKey));
  const fs::path signingKey = key;
  key = folder / "other.key";
  const std::string otherKey{core::Trim(Run({"key", "--out", key}))};
  // Taken after the first release; the refusals below must leave this same set.
  Names written = FilesIn(site);

  // Clients verify every package of a host with one key.
  for (const std::string name : {"DefaultPackage", "Extra"}) {
    // Extra has no release here yet, but the manifest of DefaultPackage is enough to refuse it, as
    // the rule holds for the folder and not for one package.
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
  // Without the record the tool can only try the manifest's signature against the given key, so
  // this refusal cannot name the right key, as the one above does.
  EXPECT_THAT(Pack("package", "2", site),
              HasSubstr("DefaultPackage_1.manifest does not verify with this key, whose public "
                        "key is " +
                        otherKey + ": it was signed with another key, or damaged"));
  // The test removed the record itself, and a refused run must not write it again, so it leaves
  // the expected set.
  written.erase("packagePublicKey");
  EXPECT_EQ(FilesIn(site), written);

  // The other key is not bad in itself: a folder with no releases, or an application with no
  // recorded key, takes it.
  EXPECT_THAT(Pack("package", "1", folder / "other site" / ReleasePublisher::kDistributionPath),
              HasSubstr("public key " + otherKey));
  EXPECT_THAT(Pack("ship", "1", appFolder), HasSubstr("public key " + otherKey));
  // With the first key a second package is accepted, and the record that was removed comes back.
  key = signingKey;
  EXPECT_THAT(Pack("package", "2", site, {"--name", "Extra"}),
              HasSubstr("public key " + publicKey));
  EXPECT_EQ(ReadText(site / "packagePublicKey"), publicKey + "\n");
}

// A damaged record, or one of a key that signed none of the releases, names no key, but every
// release in the folder is still checked against this one, and packing with the host's own key
// writes the record again.
TEST_F(KeelPack, ADamagedRecordOfTheHostsKeyPassesNoOtherKeyAndIsWrittenAgain) {
  WriteCode();
  ASSERT_THAT(Pack("package", "1", site), HasSubstr("public key " + publicKey));
  const fs::path signingKey = key;
  const fs::path otherKey = folder / "other.key";
  const std::string otherPublicKey{core::Trim(Run({"key", "--out", otherKey}))};
  // The last is a key, but not the one that signed the releases.
  for (const std::string& damaged :
       {std::string("not a key\n"), publicKey.substr(4) + "\n", otherPublicKey + "\n"}) {
    // Each round writes its own damage over the record before, so the rounds do not depend on each
    // other.
    WriteText(site / "packagePublicKey", damaged);
    const Names written = FilesIn(site);
    key = otherKey;
    EXPECT_THAT(Pack("package", "2", site),
                HasSubstr("failed: keel-pack: " + (site / "DefaultPackage_1.manifest").string() +
                          " does not verify with this key"))
        << damaged;
    EXPECT_EQ(FilesIn(site), written);
    // FilesIn compares names alone, so the record's text is checked by itself: a refusal must not
    // mend it.
    EXPECT_EQ(ReadText(site / "packagePublicKey"), damaged);
    // The value after the last round is the one that counts: the first key then meets the third
    // record, a real key that is not the host's, and replaces it.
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
  // The settings' text and the shipped names are kept from the first ship, to show that a refusal
  // changes neither.
  const std::string recorded = ReadText(settings);
  const Names shipped = FilesIn(shippedFolder);

  // One more asset makes version 2 a release of 7 with content of its own.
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

  // The recorded key ships version 2, and the settings stay the same to the byte.
  key = signingKey;
  EXPECT_THAT(Pack("ship", "2", appFolder), HasSubstr("7 assets"));
  EXPECT_EQ(ReadText(settings), recorded);

  // A key changed on purpose, as the refusal says.
  key = folder / "other.key";
  // A packagePublicKey that is no key does not bind the ship to one and is replaced. The raw
  // string keeps its inner quotes, so the first case is a JSON string and the second a JSON
  // number. This recorded hides the one above.
  for (const std::string recorded : {R"("not a key")", "5"}) {
    WriteText(settings, R"({"packagePublicKey": )" + recorded + R"(, "other": 1})");
    EXPECT_THAT(Pack("ship", "2", appFolder), HasSubstr("public key " + otherKey)) << recorded;
  }
  // The loop has just recorded otherKey, so the settings are written without it first. The
  // unrelated member must remain beside the key.
  WriteText(settings, R"({"other": 1})");
  EXPECT_THAT(Pack("ship", "3", appFolder), HasSubstr("public key " + otherKey));
  EXPECT_EQ(core::ParseJson(ReadText(settings)),
            (core::Json{{"other", 1}, {"packagePublicKey", otherKey}}));
}

TEST_F(KeelPack, RefusesAReleaseThatNoClientCouldLaunch) {
  WriteCode();
  // Each file is taken away in turn and written back at the end of its round, so a round lacks
  // exactly one.
  for (const fs::path& file : fs::directory_iterator(codeFolder)) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadText(file);
    fs::remove(file);
    const std::string name = file.filename();
    // The remedy depends on where the file comes from: the container command writes the metadata
    // files, a build makes the assemblies.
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
  // Taken after version 1 and before the tagged attempts, which must add nothing.
  const Names written = FilesIn(site);
  // A prefix is a plain prefix of the location, and the metadata container is needed too.
  const std::pair<std::string, std::string> cases[] = {
      {"Assets/", "Hotfix.dll.bytes"},
      {"Assets/RawResources/HotFix/Combat", "Combat"},
      {"Assets/RawResources/HotFix/Aot", "AotElements"}};
  // "Assets/" takes in all the code and the level. The second prefix ends inside a file name and
  // matches Combat.dll.bytes alone, and the third matches AotElements but not the names that start
  // with BaseAotDlls.
  for (const auto& [prefix, named] : cases) {
    SCOPED_TRACE(prefix);
    const std::string refusal = Pack("package", "2", site, {"--tag", prefix + "=HD"});
    EXPECT_THAT(refusal, StartsWith("failed: keel-pack: No client could launch this release: it "
                                    "tags Assets/RawResources/HotFix/"));
    EXPECT_THAT(refusal, HasSubstr("/" + named));
    EXPECT_THAT(refusal, EndsWith(" as HD, not as Core, and only Core assets are shipped and "
                                  "fetched at start: give --tag prefixes that leave out "
                                  "Assets/RawResources/HotFix/\n"));
    // The refusal names files that the prefix caught: PBLib appears for "Assets/" and not for the
    // two narrower prefixes.
    EXPECT_EQ(refusal.find("PBLib") != std::string::npos, prefix == "Assets/");
    EXPECT_THAT(Pack("ship", "1", appFolder, {"--tag", prefix + "=HD"}),
                HasSubstr("No client could launch"));
    EXPECT_FALSE(fs::exists(shippedFolder));
  }
  EXPECT_EQ(FilesIn(site), written);
  // Both tags match the code and it ends up Core, so the broad tag on the rest is accepted. The
  // level makes the count 7.
  EXPECT_THAT(Pack("package", "2", site,
                   {"--tag", "Assets/=HD", "--tag", "Assets/RawResources/HotFix/=Core"}),
              HasSubstr("DefaultPackage 2: 7 assets"));
  EXPECT_THAT(Pack("package", "3", site, {"--tag", "Assets/RawResources/Levels/=HD"}),
              HasSubstr("DefaultPackage 3: 7 assets"));
  fs::remove_all(assets / "Assets/RawResources/Levels");
  // Only the default package holds code.
  fs::remove_all(codeFolder);
  WriteText(assets / "a", "a");
  // Extra may lack all code, and may start at 1 in a folder where DefaultPackage is at 3.
  EXPECT_THAT(Pack("package", "1", site, {"--name", "Extra"}), HasSubstr("Extra 1: 1 assets"));
}

TEST_F(KeelPack, RefusesToReuseAVersionForOtherContent) {
  WriteCode();
  WriteText(assets / "a", "a");
  for (const auto& [command, out] : {std::pair("package", site), std::pair("ship", appFolder)}) {
    SCOPED_TRACE(command);
    // The pair holds command as a const char*, so one side is made a string to compare text and
    // not addresses.
    const fs::path files = command == std::string("ship") ? shippedFolder : site;
    ASSERT_THAT(Pack(command, "1", out), HasSubstr("7 assets"));
    const Names written = FilesIn(files);
    const std::string manifest = ReadText(files / "DefaultPackage_1.manifest");
    // Packing the same content again as version 1 is accepted: a version is bound to its content,
    // not used up.
    EXPECT_THAT(Pack(command, "1", out), HasSubstr("7 assets"));

    const std::string refusal = "holds version 1 of DefaultPackage already, with other content (";
    // Each function makes its change when called and returns the extra arguments for Pack; the
    // comma operator fits both into one return. The last touches no file, as a tag alone also
    // makes a release differ.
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
      // Undoes whichever change was made: remove does nothing when b is absent, and a gets its
      // first text back.
      fs::remove(assets / "b");
      WriteText(assets / "a", "a");
    }
    EXPECT_EQ(FilesIn(files), written);
    // A rewritten manifest would keep its name, so its text is compared too.
    EXPECT_EQ(ReadText(files / "DefaultPackage_1.manifest"), manifest);

    WriteText(assets / "a", "changed");
    EXPECT_THAT(Pack(command, "2", out), HasSubstr("7 assets"));
    // The next command's round starts from this content.
    WriteText(assets / "a", "a");
  }
}

TEST_F(KeelPack, WritesNoManifestThatAClientWouldRefuse) {
  WriteCode();
  WriteText(assets / "a\\b", "a");
  // A backslash is an ordinary character in a Linux file name, so such an asset can exist. The
  // message shows it doubled, as in a quoted string.
  EXPECT_THAT(Pack("package", "1", site),
              HasSubstr("The location \"a\\\\b\" must be a relative path"));
  fs::remove(assets / "a\\b");
  // No asset begins with a by now, yet the refusal is about the tag, so the tag's form is checked
  // before its prefix is matched.
  EXPECT_THAT(Pack("package", "1", site, {"--tag", "a=two words"}),
              HasSubstr("The tag \"two words\" must be"));
  EXPECT_FALSE(fs::exists(site));

  // The same rule for any writer, with the client's own limits.
  const auto publish = [&](const std::string& location) {
    // Goes past the tool to the publisher in this process, with one asset whose content is x.
    return publisher.Publish({"1", {{location, "x"}}}, site);
  };
  // Refused are an empty location, an absolute one, a part that is "..", empty or ".", a trailing
  // slash, a backslash, a NUL, and one character above the limit. The length 3 keeps "a\0b" whole,
  // which a plain literal would cut at the NUL.
  for (const std::string& location : std::vector<std::string>{
           "", "/etc/passwd", "../a", "a/../../b", "a//b", "./a", "a/", "a\\b",
           std::string("a\0b", 3), std::string(packages::kMaxAssetPathLength + 1, 'a')}) {
    EXPECT_THROW(publish(location), core::ArgumentError) << location;
  }
  EXPECT_FALSE(fs::exists(site));
  // Dots matter when they are the whole part: .d and ..e merely begin with them and pass.
  EXPECT_NO_THROW(publish("a/b c/.d/..e"));
}

TEST_F(KeelPack, RefusesCodeThatNoClientCouldLoad) {
  WriteCode();
  const fs::path combat = codeFolder / "Combat.dll.bytes";
  const fs::path hotfix = codeFolder / "Hotfix.dll.bytes";
  // Format puts the file's name in place of {0} in the loop below.
  const std::string remedy = ": put there the {0} that keel_add_assembly builds";
  struct Fault {
    fs::path file;
    std::string bytes;
    std::string refusal;
  };
  // Each fault spoils one file and pairs it with the reason that both commands must give. The cut
  // at 4096 bytes keeps the start of the shared object but not its end. The interface versions are
  // spelled out, so a new runtime::kInterfaceVersion changes the expected text: the newer assembly
  // reports that constant plus 1.
  const Fault faults[] = {
      {hotfix, Code("missing/Hotfix"),
       "it needs game::Score(int), which is defined neither by PBLib, DataBase and Combat, which "
       "load before it, nor by libkeel or the system's libraries: define it, or link Hotfix with "
       "what defines it"},
      {hotfix, "using System;\n", "the bytes are not a shared object" + remedy},
      {hotfix, Code("code/Hotfix").substr(0, 4096), "the shared object is truncated" + remedy},
      {combat, "", "it is empty" + remedy},
      {hotfix, Code("newer/Hotfix"),
       "it was built for interface version 2, not 1: build it against the Keel that this "
       "keel-pack comes with"},
      // Had it loaded in keel-pack's own process, keel-pack would have ended with it.
      {combat, Code("crashing/Combat"),
       "it ended the process that loaded it, with signal 6 (Aborted): a constructor in it, or in "
       "what it links, fails as it loads"},
  };
  for (const auto& [file, bytes, refusal] : faults) {
    SCOPED_TRACE(refusal);
    const std::string good = ReadText(file);
    WriteText(file, bytes);
    const std::string location = "Assets/RawResources/HotFix/" + file.filename().string();
    const std::string line = "failed: keel-pack: No client could load " + location + ": " +
                             core::Format(refusal, file.filename()) + "\n";
    // Compared as a whole, so a second line or further output from the tool would fail.
    EXPECT_EQ(Pack("package", "1", site), line);
    EXPECT_EQ(Pack("ship", "1", appFolder), line);
    EXPECT_FALSE(fs::exists(site));
    EXPECT_FALSE(fs::exists(shippedFolder));
    // A ship that succeeds records the key in the settings; a refused one must not.
    EXPECT_EQ(ReadText(appFolder / "settings.json"), "{}");
    WriteText(file, good);
  }

  // Each assembly calls the one before it, libkeel and the standard library, and prints as it
  // loads: none of that reaches keel-pack's line.
  EXPECT_EQ(Pack("package", "1", site), "DefaultPackage 1: 6 assets, written to " + site.string() +
                                            "; clients verify it with the public key " + publicKey +
                                            "\n");
}

TEST_F(KeelPack, RefusesToMoveAHostBackToAnOlderVersion) {
  WriteCode();
  WriteText(assets / "a", "a");
  ASSERT_THAT(Pack("package", "3", site), HasSubstr("DefaultPackage 3: 7 assets"));
  const Names written = FilesIn(site);
  // Versions compare part by part as numbers: 2.9 is older than 3 because 2 is below 3, and 02
  // counts as 2.
  for (const std::string older : {"1", "2.9", "02"}) {
    EXPECT_EQ(Pack("package", older, site),
              "failed: keel-pack: " + site.string() + " serves version 3 of DefaultPackage, and " +
                  older + " is older: every client would be moved back to " + older +
                  ". To go back to the content of " + older +
                  ", pack it as a new version, higher than 3\n");
  }
  EXPECT_EQ(FilesIn(site), written);
  EXPECT_EQ(ReadText(site / "DefaultPackage.version"), "3");

  // Packing the served release again changes nothing; numbers compare as numbers; each package
  // has a version of its own.
  EXPECT_THAT(Pack("package", "3", site), HasSubstr("DefaultPackage 3: 7 assets"));
  EXPECT_EQ(FilesIn(site), written);
  // As text 10 would come before 4, as a number it follows. 10.0.1 is newer than 10, since it goes
  // on after an equal first part.
  for (const std::string newer : {"4", "10", "10.0.1"}) {
    EXPECT_THAT(Pack("package", newer, site), HasSubstr("DefaultPackage " + newer + ": 7 assets"));
  }
  EXPECT_THAT(Pack("package", "9", site), HasSubstr("serves version 10.0.1 of DefaultPackage"));
  EXPECT_THAT(Pack("package", "1", site, {"--name", "Extra"}), HasSubstr("Extra 1: 7 assets"));
}

TEST_F(KeelPack, RefusesATagThatMatchesNoAsset) {
  WriteCode();
  WriteText(assets / "Assets/RawResources/Levels/1.txt", "level");
  const std::pair<std::string, std::string> cases[] = {
      {"Assets/RawResource/Levels/", "Assets/RawResources/Levels/"},
      {"assets/rawresources/levels/", "Assets/RawResources/Levels/"},
      {"Assets/Txt/", "Assets/"},
  };
  // The prefixes have a missing letter, the wrong case, and a folder that does not exist. The hint
  // names the nearest folder that does, which for the last is its parent, Assets/.
  for (const auto& [prefix, nearest] : cases) {
    EXPECT_EQ(Pack("package", "1", site, {"--tag", prefix + "=HD"}),
              "failed: keel-pack: The --tag prefix \"" + prefix +
                  "\" matches no asset: no location under --assets begins with it; the nearest "
                  "folder is \"" +
                  nearest + "\". Give a prefix of the locations to tag HD\n");
  }
  EXPECT_FALSE(fs::exists(site));

  // A prefix may end inside a file name: Levels/1 matches Levels/1.txt. Both rounds give the same
  // content and tag to version 1, so the second is an accepted repeat.
  for (const std::string prefix : {"Assets/RawResources/Levels/", "Assets/RawResources/Levels/1"}) {
    EXPECT_THAT(Pack("package", "1", site, {"--tag", prefix + "=HD"}),
                HasSubstr("DefaultPackage 1: 7 assets"));
  }
}

TEST_F(KeelPack, LeavesHiddenFilesOut) {
  WriteCode();
  // A file is hidden when its own name or a folder on its path begins with a dot: .git/config
  // counts because of .git. That gives the 3 in the message; the 7 are the 6 code assets and the
  // tile.
  for (const std::string hidden :
       {"Assets/.DS_Store", "Assets/RawResources/Levels/.tile_01.bin.swp", ".git/config"}) {
    WriteText(assets / hidden, "hidden");
  }
  WriteText(assets / "Assets/RawResources/Levels/tile_01.bin", "tile");
  EXPECT_THAT(Pack("package", "1", site),
              HasSubstr("DefaultPackage 1: 7 assets (3 hidden files left out), written to"));
  const std::string manifest = ReadText(site / "DefaultPackage_1.manifest");
  EXPECT_THAT(manifest, HasSubstr("\"Assets/RawResources/Levels/tile_01.bin\""));
  for (const std::string name : {".DS_Store", ".tile_01", ".git"}) {
    // Not is found through its argument's namespace, as no using declaration above names it.
    // ".tile_01" with its dot does not match the packed tile, whose name follows a slash.
    EXPECT_THAT(manifest, Not(HasSubstr(name)));
  }
  // With .git gone, 2 of the 3 hidden files are left for ship to count.
  fs::remove_all(assets / ".git");
  EXPECT_THAT(Pack("ship", "1", appFolder), HasSubstr("7 assets (2 hidden files left out)"));
}

}  // namespace
