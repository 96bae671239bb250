/*
 * Takes a package through whole installs and updates against a signing publisher and a scripted
 * server, then checks which release is current, what the cache holds and what was requested. A
 * test ships a release into the app folder or publishes it to the site, and then restarts and
 * updates the package as successive starts of a game would. The restart and update helpers return
 * an error text that is empty on success. Making a manifest current and saving it for the next
 * start are separate steps, so many tests restart once more before they look at the version.
 */
#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <thread>

#include "launch/version/patch_config.h"
#include "platform/codec/digest.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/settings.h"
#include "platform/packages/connection_pace.h"
#include "support/full_disk.h"
#include "support/package_fixture.h"
#include "support/peak_memory.h"

namespace {

namespace fs = std::filesystem;
using packages::DownloadFor;
using packages::PackageManager;
using packages::PlayMode;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;
using Fault = ScriptedServer::Fault;

// Two assets change with the version and one does not, so going from 1 to 2 needs new bundles for
// a.bytes and b.bytes alone. Release 2 holds the texts "a2", "b2" and "same".
TestRelease Release(const std::string& version) {
  return {version, {{"a.bytes", "a" + version}, {"b.bytes", "b" + version}, {"same", "same"}}};
}

// Leaves the size as it was, so that only a look at the contents can tell. The file must not be
// empty, since back() needs a last byte.
void FlipLastBit(const fs::path& file) {
  std::string bytes = ReadText(file);
  bytes.back() ^= 1;
  WriteText(file, bytes);
}

// Flips bits of the last five bytes by the CRC's own polynomial, which leaves the CRC as it was.
void AlterBehindTheCrc(const fs::path& file) {
  const std::string before = ReadText(file);
  std::string bytes = before;
  const std::string polynomial = "\x41\x06\x71\xdb\x01";
  for (std::size_t i = 0; i < polynomial.size(); ++i) {
    char& byte = bytes[bytes.size() - polynomial.size() + i];
    byte = static_cast<char>(byte ^ polynomial[i]);
  }
  // Proves that the change really is invisible to the CRC before the file is written. Otherwise
  // the case could pass without ever testing the stronger digest.
  ASSERT_EQ(codec::Crc32(core::AsBytes(bytes)), codec::Crc32(core::AsBytes(before)));
  WriteText(file, bytes);
}

// Ways to spoil a file that exists and is intact. The lambdas capture nothing, which is what lets
// them sit beside FlipLastBit as plain function pointers.
const std::map<std::string, void (*)(const fs::path&)> kDamages = {
    {"emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
    {"cut", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 1); }},
    {"flipped", FlipLastBit},
    {"altered behind the CRC", AlterBehindTheCrc},
    {"deleted", [](const fs::path& file) { fs::remove(file); }},
    // Sparse, and read whole it would take 4 GiB and more.
    {"grown to 4 GiB",
     [](const fs::path& file) { fs::resize_file(file, std::uintmax_t{4} << 30); }},
    {"made a folder",
     [](const fs::path& file) {
       // The file has to go first, because its name is needed for a folder. The folder then gets
       // an entry, so that a plain remove would not be enough to clear it away.
       fs::remove(file);
       WriteText(file / "inner", "x");
     }},
};

// Every entry below the folder, by its relative path.
std::set<std::string> Listing(const fs::path& root) {
  // The iterator does not descend into directory links, so a link counts as one entry and what it
  // leads to is left out.
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    paths.insert(entry.path().lexically_relative(root));
  return paths;
}

using Packages = PackageFixture;

TEST_F(Packages, AFirstInstallRunsWhatWasShippedWithoutTheNetwork) {
  // A start without any release is still a success. The package then has no version and no
  // downloader, and its loads fail.
  ASSERT_EQ(Restart(), "");
  EXPECT_EQ(package->version(), "");
  EXPECT_EQ(package->CreateDownloader({}), nullptr);
  EXPECT_THAT(Load("a.bytes"), StartsWith("failed"));
  EXPECT_FALSE(Finish(package->ClearUnusedCacheFiles())->succeeded());
  // Offline play has nothing to fall back on, so here the lack of a shipped release fails the
  // start itself, with the missing file in the error.
  EXPECT_THAT(Restart(PlayMode::OfflinePlayMode), HasSubstr("DefaultPackage.version"));

  publisher.Ship(Release("1"), appFolder);
  for (const PlayMode mode :
       {PlayMode::OfflinePlayMode, PlayMode::HostPlayMode, PlayMode::WebPlayMode}) {
    ASSERT_EQ(Restart(mode), "");
    EXPECT_EQ(package->version(), "1");
    EXPECT_EQ(package->CreateDownloader({})->totalCount(), 0);
    EXPECT_EQ(Load("a.bytes"), "a1");
    EXPECT_EQ(Load("c"), "failed: DefaultPackage has no asset c");
  }
  // Covers the starts above as well as the loop, since the request log has not been cleared in
  // between.
  EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(Packages, AnUpdateFetchesOnlyWhatChangedAndClearsWhatIsUnused) {
  publisher.Ship(Release("1"), appFolder);
  const PublishedFiles second = publisher.Publish(Release("2"), site);
  Restart();
  ASSERT_EQ(Update(), "");
  // The bundle of "same" is not in the cache, because the shipped copy already serves it.
  EXPECT_EQ(CachedFiles(), (Names{second.bundles.at("a.bytes"), second.bundles.at("b.bytes")}));
  EXPECT_THAT(server.requests(".version").at(0).target, HasSubstr(".version?t="));

  TestRelease release = Release("3");
  // Keeps b.bytes as it was in release 2, so release 3 differs from it in a.bytes alone. That is
  // why a single bundle request is expected below.
  release.assets["b.bytes"] = "b2";
  const PublishedFiles third = publisher.Publish(release, site);
  // Only bundles and drafts are the cache's own. A folder under a draft's name outlasts the opening
  // of the cache, but not its clearing.
  const std::string oldBundle = std::string(64, 'e') + "_gone.bytes.rawfile";
  const std::string noBundle = std::string(64, 'e') + "gone.bytes.rawfile";
  for (const std::string& name : std::vector<std::string>{
           oldBundle, "draft-1-1", "draft-1-2/x", "stray/file", "notes.txt", "e_bundle", noBundle})
    WriteText(cacheFolder / name, "x");
  server.ForgetRequests();
  // Opens the cache with the foreign files already in it, and drops whatever the package knew only
  // in memory.
  Restart();
  EXPECT_EQ(package->version(), "2");
  ASSERT_EQ(Update(), "");
  EXPECT_TRUE(Finish(package->ClearUnusedCacheFiles())->succeeded());

  EXPECT_THAT(server.requests(".rawfile"), SizeIs(1));
  // Release 2's bundle of a.bytes, the old bundle and both drafts are gone. The name in noBundle
  // lacks the underscore after its 64 digits and "e_bundle" lacks the digits, so neither counts as
  // a bundle.
  EXPECT_EQ(CachedFiles(), (Names{third.bundles.at("a.bytes"), third.bundles.at("b.bytes"), "stray",
                                  "notes.txt", "e_bundle", noBundle}));
  EXPECT_EQ(Load("a.bytes") + Load("b.bytes") + Load("same"), "a3b2same");
}

TEST_F(Packages, ASecondStartFetchesOnlyTheVersionEvenFromAMovedDataFolder) {
  publisher.Publish(Release("2"), site);
  Restart();
  Update();
  // The package must find its files again from the new data path alone. Anything saved with an
  // absolute path would lead to the old folder, which no longer exists.
  fs::rename(dataFolder, folder / "moved");
  engine::Application::info().persistentDataPath = folder / "moved";
  server.ForgetRequests();

  Restart();
  EXPECT_EQ(Update(), "");
  EXPECT_EQ(Load("a.bytes"), "a2");
  // The one request is for the version. It names the release that is already saved, so neither the
  // manifest nor a bundle is fetched again.
  EXPECT_THAT(server.requests(), SizeIs(1));
}

// A saved manifest is one that a later start begins with. It is saved with its bundles: at once
// when none is missing, else by the download that stores them.
TEST_F(Packages, AHostMayRollBackAndOnlyAManifestSavedWithItsBundlesOutlivesTheRun) {
  publisher.Publish(Release("2"), site);
  Restart();
  // Makes release 2 current without fetching its bundles, so it is not saved and the restart finds
  // no version.
  UpdateManifest();
  Restart();
  EXPECT_EQ(package->version(), "");
  Update();
  publisher.Publish(Release("1"), site);

  // With false the manifest becomes current for this run only. Release 2 stays the saved one.
  Finish(package->UpdateManifest("1", false, kTimeout));
  EXPECT_EQ(package->version(), "1");
  const Names ofTheSaved = CachedFiles();
  // Release 1 is current here, but the next start will begin with release 2, so clearing must
  // spare the bundles of the saved manifest too.
  Finish(package->ClearUnusedCacheFiles());
  EXPECT_EQ(CachedFiles(), ofTheSaved);
  Restart();
  EXPECT_EQ(package->version(), "2");

  Finish(package->UpdateManifest("1", false, kTimeout));
  // The version is already current, yet this call must not be cut short: it asks for the manifest
  // to be saved as well. Bundles of release 1 are still missing, so the saving waits and the next
  // start is on 2 again.
  Finish(package->UpdateManifest("1", true, kTimeout));
  const Names cached = CachedFiles();
  Finish(package->ClearUnusedCacheFiles());
  EXPECT_EQ(CachedFiles(), cached);
  Restart();
  EXPECT_EQ(package->version(), "2");
  // The site now offers release 1, and this update fetches its bundles, which is what finally
  // saves the manifest.
  Update();
  Restart();
  EXPECT_EQ(package->version(), "1");

  // The bundles of release 2 were never cleared, so nothing is missing and the manifest is saved
  // at once, without a download.
  Finish(package->UpdateManifest("2", true, kTimeout));
  Restart();
  EXPECT_EQ(package->version(), "2");
}

TEST_F(Packages, ADownloadForAReplacedManifestDoesNotSaveIt) {
  publisher.Publish(Release("1"), site);
  Restart();
  Update();
  publisher.Publish(Release("2"), site);
  UpdateManifest();
  // Made while release 2 is current and waiting for its bundles, but only run after release 1 has
  // taken its place.
  const auto forTheSecond = package->CreateDownloader({}, DownloadFor::Update);

  Finish(package->UpdateManifest("1", true, kTimeout));
  // The download still succeeds and stores its bundles. It must only leave the saved manifest
  // alone, as its own is no longer current.
  EXPECT_TRUE(Finish(forTheSecond)->succeeded());
  Restart();
  EXPECT_EQ(package->version(), "1");
}

// The one that waited gives way before its successor is written, so that nothing done for it later
// can overwrite the successor.
TEST_F(Packages, AReplacedManifestThatWaitedNeverOverwritesTheOneThatReplacedIt) {
  publisher.Publish(Release("1"), site);
  Restart();
  Update();
  publisher.Publish(Release("2"), site);
  UpdateManifest();
  // Its bundles are all there, but it was not the update that fetched them.
  Finish(package->CreateDownloader({}));
  // Has the same assets as release 1, whose bundles are all cached. Its update therefore goes
  // straight to saving, which is the moment this test needs to catch.
  TestRelease third = Release("1");
  third.version = "3";
  const std::string thirdManifest = ReadText(site / publisher.Publish(third, site).manifestFile);

  const fs::path saved = ownFolder / "active.manifest";
  // True from the first trace of the write, either the temporary file or the finished manifest.
  // Both are checked because the write does not wait for frames and may be over before the folder
  // is looked at.
  const auto isBeingSaved = [&] {
    for (const auto& entry : fs::directory_iterator(ownFolder)) {
      if (entry.path().filename().string().starts_with("active.manifest.tmp")) return true;
    }
    return ReadText(saved) == thirdManifest;
  };
  const auto update = package->UpdateManifest("3", true, kTimeout);
  // Frames stop here. The write goes on without them, but the update cannot yet act on its result,
  // so the package is held between the two.
  StepUntil(isBeingSaved);
  // No frame has let the update go on, and the update of the second would now save it.
  while (ReadText(saved) != thirdManifest) std::this_thread::yield();
  EXPECT_EQ(package->CreateDownloader({}, DownloadFor::Update)->totalCount(), 0);

  EXPECT_TRUE(Finish(update)->succeeded());
  EXPECT_TRUE(ReadText(saved) == thirdManifest);
  Restart();
  EXPECT_EQ(package->version(), "3");
}

// Game code that fetches what it needs while an update waits for its bundles leaves the next start
// on the release that was saved.
TEST_F(Packages, OnlyTheUpdatesOwnDownloadSavesItsManifest) {
  publisher.Publish(Release("1"), site);
  Restart();
  Update();
  // Each entry fetches for a purpose other than the update while a new manifest waits. The last
  // needs no bundle at all, which must not pass for an update that has all it needs.
  const std::vector<std::pair<std::string, std::function<void()>>> fetches = {
      {"a load", [&] { EXPECT_THAT(Load("a.bytes"), StartsWith("a")); }},
      {"a download of a tag",
       [&] { EXPECT_EQ(Finish(package->CreateDownloader({"Extra"}, {}))->error(), ""); }},
      {"a download of a tag that needs nothing",
       [&] { EXPECT_EQ(package->CreateDownloader({"Nothing"}, {})->totalCount(), 0); }},
  };
  int version = 1;
  for (const auto& [name, fetch] : fetches) {
    SCOPED_TRACE(name);
    // The three rounds publish releases 2, 3 and 4, and after each of them the next start must
    // still be on 1.
    TestRelease release = Release(std::to_string(++version));
    release.tags = {{"b", {"Extra"}}};
    publisher.Publish(release, site);
    // Starts from the saved release, so a manifest left waiting by the round before cannot affect
    // this one.
    Restart();
    const std::string saved = package->version();
    ASSERT_EQ(UpdateManifest(), "");
    fetch();
    Restart();
    EXPECT_EQ(package->version(), saved);
  }

  // The update may take the core alone, and leave the rest to be fetched when it is loaded.
  Restart();
  ASSERT_EQ(UpdateManifest(), "");
  // The purpose given to the downloader decides, not how much it fetches: release 4 is saved
  // although the bundle tagged "Extra" is not there yet.
  EXPECT_TRUE(Finish(package->CreateDownloader({"Core"}, {}, DownloadFor::Update))->succeeded());
  Restart();
  EXPECT_EQ(package->version(), std::to_string(version));
  // The missing bundle is fetched by the load itself and yields "b4".
  EXPECT_EQ(Load("b.bytes"), "b" + std::to_string(version));
}

TEST_F(Packages, AnInterruptedUpdateKeepsTheOldReleaseAndWhatItFetched) {
  publisher.Ship(Release("1"), appFolder);
  const PublishedFiles second = publisher.Publish(Release("2"), site);
  // Only this bundle fails. The one for a.bytes arrives, so the update breaks off half done.
  server.On(second.bundles.at("b.bytes"), {{.status = 503}});
  Restart();
  ASSERT_THAT(Update(), HasSubstr("503"));

  Restart();
  // Both texts come from release 1. A mix such as "a2b1" would mean that the half-fetched release
  // had been used.
  EXPECT_EQ(Load("a.bytes") + Load("b.bytes"), "a1b1");
  // An empty script lets the site answer for this bundle again.
  server.On(second.bundles.at("b.bytes"), {});
  ASSERT_EQ(Update(), "");
  EXPECT_EQ(Load("a.bytes") + Load("b.bytes"), "a2b2");
  // The log spans both updates, so one request means that the second update used the bundle kept
  // from the first.
  EXPECT_THAT(server.requests(second.bundles.at("a.bytes")), SizeIs(1));
}

TEST_F(Packages, RefuseABadVersionTextAndSayWhy) {
  Restart();
  // Pairs each reply with a part of the expected error. The texts stand in for a blank file, a
  // sign-in page, a path and a name that is too long. The others are an endless body, a missing
  // file and a body that stops midway.
  const std::vector<std::pair<ScriptedServer::Reply, std::string>> cases = {
      {{.body = " \r\n"}, "empty"},
      {{.body = "<html>Sign in</html>"}, "not a short name"},
      {{.body = "../../1"}, "not a short name"},
      {{.body = std::string(65, '1')}, "not a short name"},
      {{.fault = Fault::Endless}, "longer than"},
      {{.status = 404}, "404"},
      {{.body = "1234", .fault = Fault::Stall}, "timed out"},
  };
  for (const auto& [reply, reason] : cases) {
    server.On(".version", {reply});
    // Only the stalled reply has to run into its time-out, so it alone gets a short one. The rest
    // keep the long one, so that a slow machine does not turn their errors into time-outs.
    const auto timeout = reply.fault == Fault::Stall ? std::chrono::milliseconds(100) : kTimeout;
    // Lower case lets a reason match wherever it stands in the message, even as its first word.
    EXPECT_THAT(core::ToLower(Finish(package->RequestVersion(true, timeout))->error()),
                HasSubstr(reason));
  }
  // The byte order mark and the line break are dropped from the version. The literal is split
  // because a hex escape takes every hex digit that follows, so the 2 would otherwise become part
  // of the last escape.
  server.On(".version", {{.body = "\xEF\xBB\xBF"
                                  "2.0-rc_1\r\n"}});
  EXPECT_EQ(Finish(package->RequestVersion(false, kTimeout))->packageVersion(), "2.0-rc_1");
}

TEST_F(Packages, RefuseAManifestThatIsNotThePublishersOwnForThatVersion) {
  const std::string first = ReadText(site / publisher.Publish(Release("1"), site).manifestFile);
  Restart();
  Update();
  const std::string good = ReadText(site / publisher.Publish(Release("2"), site).manifestFile);
  // The first line of a manifest file carries the signature and the rest is what was signed.
  const std::string body(core::SplitOnce(good, '\n').second);
  // Edits the body and signs it with the right key. The signature check then passes, and the
  // refusal has to come from the check of the contents that the case is about.
  const auto resigned = [&](std::string_view from, std::string_view to) {
    return publisher.Sign(core::ReplaceAll(body, from, to));
  };

  // The first cases fail on the form or the signature. A fresh publisher has another key, so its
  // signature does not count. The manifest of release 1 is genuine but answers a request for
  // release 2. The remaining cases are properly signed and fail on their contents.
  std::vector<std::pair<ScriptedServer::Reply, std::string>> cases = {
      {{.body = ""}, "is empty"},
      {{.body = "<html>\nSign in</html>"}, "not a signed manifest"},
      {{.body = body}, "not a signed manifest"},
      {{.fault = Fault::Endless}, "longer than"},
      {{.body = good, .fault = Fault::Corrupt}, "signature is wrong"},
      {{.body = ReleasePublisher().Sign(body)}, "signature is wrong"},
      {{.body = first}, "for the version 1, not 2"},
      {{.body = resigned("DefaultPackage", "Other")}, "for the package Other"},
      {{.body = resigned("a.bytes.rawfile", "../../a")}, "inside the package folder"},
      {{.body = resigned("\"sha256\":\"", "\"sha256\":\"../")}, "not a SHA-256"},
      {{.body = resigned("\"size\":", "\"size\":-")}, "not a number in range"},
      {{.body = resigned("\"format\":1", "\"format\":2")}, "\"format\""},
      {{.body = resigned("[\"b.bytes\"]", "[\"a.bytes\"]")}, "twice"},
      {{.body = resigned("\"tags\"", "\"other\"")}, "malformed"},
      {{.body = resigned("\"bundles\":[", "\"bundles\":[[],")}, "malformed"},
      {{.body = resigned("\"bundles\":[", "\"bundles\":[],\"bundles\":[")}, "twice"},
      {{.body = resigned("\"Core\"", "\"Co re\"")}, "tag \"Co re\""},
      {{.body = publisher.Sign("[")}, "malformed"},
  };
  // A client that trusted these would strand itself: the launch fails until a new version appears.
  for (const char* location :
       {"", "/b.bytes", "../b.bytes", "a/../../b", "a//b", "./b", "b/", "a\\\\b", "b\\u0000.dll"}) {
    // The location is pasted into JSON text, so its escapes are read once more there: the doubled
    // backslash becomes one, and the escaped zero becomes a NUL character inside the name.
    cases.push_back(
        {{.body = resigned("[\"b.bytes\"]", core::Format("[\"{0}\"]", location))}, "asset path"});
  }
  for (const auto& [reply, reason] : cases) {
    server.On(".manifest", {reply});
    // The cases share one package, so each refusal must leave release 1 current for the next.
    EXPECT_THAT(UpdateManifest(), HasSubstr(reason));
    EXPECT_EQ(package->version(), "1");
  }
  // Compared byte for byte: no refused manifest has reached the disk.
  EXPECT_EQ(ReadText(ownFolder / "active.manifest"), first);
  EXPECT_FALSE(Finish(package->UpdateManifest("../1", true, kTimeout))->succeeded());
  ASSERT_EQ(Restart(), "");
  EXPECT_EQ(Load("a.bytes"), "a1");

  // One that an earlier client saved counts as damaged, and the host's replaces it.
  WriteText(ownFolder / "active.manifest", cases.back().first.body);
  // The manifest just written is signed with the right key and fails only on its asset path. With
  // no shipped release to fall back on, the start has no version until the site's own manifest is
  // let through again.
  server.On(".manifest", {});
  ASSERT_EQ(Restart(), "");
  EXPECT_EQ(package->version(), "");
  EXPECT_EQ(Update(), "");
  EXPECT_EQ(Load("a.bytes"), "a2");
}

// Pins the limits of the parser from both sides: a manifest exactly at a limit is read, and one
// beyond it is refused with a message that names the limit. It works on the bare body, so no
// signature is involved.
TEST(Manifest, AsksForNoMoreThanItsLimits) {
  const std::string digest = '"' + std::string(64, 'a') + '"';
  const auto bundle = [&](std::int64_t size, const std::string& assets) {
    // Doubled braces stand for single ones in the result. The digest is placed twice, for the
    // bundle and for its content.
    return core::Format(R"({{"name":"b","size":{0},"sha256":{1},"crc":2,"contentSha256":{1},)"
                        R"("contentCrc":3,"tags":["Core"],"assets":[{2}]}})",
                        size, digest, assets);
  };
  const auto manifest = [](const std::string& bundles, const std::string& more = "") {
    return R"({"format":1,"package":"P","version":"1",)" + more + R"("bundles":[)" + bundles + "]}";
  };
  // The text is there once before the loop starts, so the count must be at least 1. A count of 3
  // gives "x,x,x".
  const auto repeated = [](const std::string& text, std::size_t count) {
    std::string list = text;
    for (std::size_t i = 1; i < count; ++i) list.append(",").append(text);
    return list;
  };
  // Numbers make every location different, since a repeated one would be refused as a duplicate
  // before the limit is reached. A count of 3 gives "0","1","2".
  const auto locations = [](std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) list += core::Format("{0}\"{1}\"", i ? "," : "", i);
    return list;
  };
  using packages::Manifest;
  // Two bundles of this size reach the total of 1099511627776 bytes exactly and are accepted.
  // Three make one and a half times that and are refused.
  constexpr std::int64_t kHalf = Manifest::kMaxTotalSize / 2;

  EXPECT_EQ(Manifest::Parse(manifest(bundle(1, locations(Manifest::kMaxAssets)))).bundles().size(),
            1);
  EXPECT_EQ(Manifest::Parse(manifest(repeated(bundle(kHalf, ""), 2))).bundles().size(), 2);
  // Each case breaks one limit and stays within the others. The bundles of size 0, for instance,
  // exceed the count without adding to the total. The last hides its bulk under a key the format
  // does not have, which must be stopped by the number of values alone.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {manifest(repeated(bundle(0, ""), Manifest::kMaxBundles + 1)), "more than 100000 bundles"},
      {manifest(bundle(1, locations(Manifest::kMaxAssets + 1))), "more than 200000 assets"},
      {manifest(repeated(bundle(kHalf, ""), 3)), "more than 1099511627776 bytes"},
      {manifest(bundle(Manifest::kMaxTotalSize + 1, "")), "\"size\" is not a number in range"},
      {manifest(bundle(1, ""), R"("more":[)" + repeated("0", 2'000'000) + "],"), "values"},
  };
  for (const auto& [body, reason] : cases) {
    EXPECT_THAT([&] { (void)Manifest::Parse(body); },
                testing::ThrowsMessage<core::FormatError>(HasSubstr(reason)));
  }
}

TEST_F(Packages, CannotBeInitialisedWithoutAPublicKey) {
  // The start has to fail with the name of the setting in its error, and the package must then
  // refuse an update because it was not initialised.
  for (const char* key : {"", "AAAA", "not Base64"}) {
    engine::Settings::Override("packagePublicKey", key);
    EXPECT_THAT(Restart(), HasSubstr("packagePublicKey"));
    EXPECT_THAT(UpdateManifest(), HasSubstr("not initialised"));
  }
}

TEST_F(Packages, ADamagedFileOfTheDataFolderIsReplacedInTheSameStart) {
  publisher.Ship(Release("1"), appFolder);
  TestRelease release = Release("2");
  // AlterBehindTheCrc changes the last five bytes, more than the usual text "a2" has.
  release.assets["a.bytes"] = "code of release 2";
  const fs::path bundle = cacheFolder / publisher.Publish(release, site).bundles.at("a.bytes");
  Restart();
  Update();

  // Taken before the loop, so the check after it covers every case. One file of 4 GiB read whole
  // would break the bound, so its size has to be judged first.
  const double memoryBefore = PeakMemory();
  for (const fs::path& file : {bundle, ownFolder / "active.manifest"}) {
    const std::string intact = ReadText(file);
    for (const auto& [name, damage] : kDamages) {
      SCOPED_TRACE(file.string() + " " + name);
      damage(file);
      // The damage must not fail the start, whichever file it hit. The update and the load after
      // it then have to bring back the right contents.
      ASSERT_EQ(Restart(), "");
      ASSERT_EQ(Update(), "");
      EXPECT_EQ(Load("a.bytes"), "code of release 2");
      // Stops the test if the file was not restored, because the next damage expects to begin with
      // an intact one.
      ASSERT_EQ(ReadText(file), intact);
    }
  }
  EXPECT_LT(PeakMemory() - memoryBefore, 64);
  // Goes one step further: the folders themselves are gone and a plain file occupies the name, so
  // the package has to remove it before it can create its folder.
  for (const fs::path& replaced : {cacheFolder, ownFolder, PackageManager::rootFolder()}) {
    fs::remove_all(replaced);
    WriteText(replaced, "a file in the place of a folder");
    Restart();
    EXPECT_EQ(Update(), "") << replaced;
  }
}

// A link in the place of one of the package's folders goes, and what it led to is neither read nor
// written nor deleted, whatever names it holds.
TEST_F(Packages, NothingOutsideTheDataFolderIsTouchedThroughALink) {
  publisher.Publish(Release("1"), site);
  Restart();
  Update();
  publisher.Publish(Release("2"), site);
  const fs::path outside = folder / "outside";
  const std::string bundleName = std::string(64, 'e') + "_gone.bytes.rawfile";
  // Each round puts the link at another level of the data folder, so a check of only the innermost
  // folder would not do.
  for (const fs::path& level : {cacheFolder, ownFolder, PackageManager::rootFolder()}) {
    SCOPED_TRACE(level);
    const fs::path target = outside / level.filename();
    // In the real cache, clearing would delete the first two names. They are laid where the cache
    // would be found by following the link, so a package that followed it would remove them and
    // change the listing.
    for (const std::string& name : std::vector<std::string>{bundleName, "draft-1-1", "notes.txt"})
      WriteText(target / cacheFolder.lexically_relative(level) / name, "not the cache's");
    fs::remove_all(level);
    fs::create_directory_symlink(target, level);
    // Taken once the link is in place and before the package starts, so any difference later is
    // the package's doing.
    const auto before = Listing(outside);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(Update(), "");
    EXPECT_TRUE(Finish(package->ClearUnusedCacheFiles())->succeeded());
    EXPECT_EQ(Load("a.bytes"), "a2");
    // The link itself has been replaced by a real folder, with the files it led to left behind.
    EXPECT_FALSE(fs::is_symlink(level));
    EXPECT_EQ(Listing(outside), before);
  }
}

TEST_F(Packages, ADamagedBundleThatCannotBeFetchedNowIsEvictedForTheNextStart) {
  const PublishedFiles files = publisher.Publish(Release("2"), site);
  Restart();
  Update();
  // The size stays right, so the damage only shows when the bundle is read.
  FlipLastBit(cacheFolder / files.bundles.at("a.bytes"));
  PatchConfig::SetResHost(ScriptedServer::DeadUrl());
  // Each of the four attempts tries to connect for a whole stall time-out.
  engine::Settings::Override("stallTimeout", 1);

  Restart();
  // Planning reads no bundle, so it cannot know yet.
  EXPECT_EQ(package->CreateDownloader({})->totalCount(), 0);
  // Reading finds the damage, and the host cannot supply a new copy. The bad file is dropped all
  // the same, which is why the next start plans one download.
  EXPECT_THAT(Load("a.bytes"), StartsWith("failed"));
  Restart();
  EXPECT_EQ(package->CreateDownloader({})->totalCount(), 1);
}

TEST_F(Packages, DamagedShippedFilesAreReplacedFromTheHostOnce) {
  const PublishedFiles files = publisher.Ship(Release("1"), appFolder);
  publisher.Publish(Release("1"), site);
  // Only this shipped bundle is bad. The site offers the same release and can replace it, but
  // offline play does not ask the site, so the load fails.
  FlipLastBit(shippedFolder / files.bundles.at("a.bytes"));
  Restart(PlayMode::OfflinePlayMode);
  EXPECT_THAT(Load("a.bytes"), StartsWith("failed"));

  // Now the shipped manifest is bad as well, so the start has to get it from the site while the
  // good shipped bundles stay in use.
  FlipLastBit(shippedFolder / files.manifestFile);
  // The first start fetches the replacement and the second must find it in the cache. Clearing in
  // between must therefore keep it, although a file for the same bundle was shipped.
  for (int start = 0; start < 2; ++start) {
    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(Update(), "");
    EXPECT_EQ(Load("a.bytes"), "a1");
    Finish(package->ClearUnusedCacheFiles());
  }
  // One request over both starts: the bundles of b.bytes and "same" still come from the app
  // folder.
  EXPECT_THAT(server.requests(".rawfile"), SizeIs(1));
}

TEST_F(Packages, AShippedVersionFileTooLargeToBeOneCountsAsNoShippedRelease) {
  publisher.Ship(Release("1"), appFolder);
  publisher.Publish(Release("1"), site);
  const fs::path version = shippedFolder / "DefaultPackage.version";
  // The 4 is widened before the shift, because 4 shifted by 30 does not fit a 32-bit int. The
  // result is 4294967296, the number the warning quotes.
  fs::resize_file(version, std::uintmax_t{4} << 30);
  const double before = PeakMemory();
  ASSERT_EQ(Restart(), "");
  EXPECT_LT(PeakMemory() - before, 32);
  // The start succeeds with this one warning, which names the file and its size, and the site then
  // supplies the release.
  EXPECT_THAT(console.warnings(), ElementsAre(AllOf(HasSubstr(version.string()),
                                                    HasSubstr("it holds 4294967296 bytes"))));
  ASSERT_EQ(Update(), "");
  EXPECT_EQ(Load("a.bytes"), "a1");
}

TEST_F(Packages, AManifestThatCannotBeSavedFailsTheUpdateAndKeepsTheOldOne) {
  const std::string oldBundle = std::string(64, 'e') + "_gone.bytes.rawfile";
  WriteText(cacheFolder / oldBundle, "x");
  publisher.Publish(Release("1"), site);
  Restart();
  Update();
  // A new version with unchanged bundles has nothing to download, so its manifest is saved within
  // the manifest update itself. That is where the failure has to show.
  TestRelease sameBundles = Release("1");
  sameBundles.version = "2";
  publisher.Publish(sameBundles, site);

  // Created only now, because publishing and the first update need to write files. It lives to the
  // end of the test, so the clearing and the restart below run under it too.
  const FullDisk full;
  EXPECT_THAT(UpdateManifest(), AllOf(HasSubstr("The disk refused to save the manifest at " +
                                                (ownFolder / "active.manifest").string()),
                                      HasSubstr("Cannot write")));
  EXPECT_EQ(Load("a.bytes"), "a1");
  // The old one is still known to be saved, with the download that fetched its bundles.
  EXPECT_TRUE(Finish(package->ClearUnusedCacheFiles())->succeeded());
  EXPECT_FALSE(fs::exists(cacheFolder / oldBundle));
  // The manifest of release 1 must have survived the failed write whole, since this start reads it
  // back from the disk.
  EXPECT_EQ(Restart(), "");
  EXPECT_EQ(Load("a.bytes"), "a1");
}

TEST_F(Packages, AnAssetStaysLoadedWhileAHandleHoldsIt) {
  publisher.Ship(Release("1"), appFolder);
  Restart();
  const auto first = Finish(package->LoadTextAsset("a.bytes"));
  const auto second = Finish(package->LoadTextAsset("a.bytes"));
  // A weak pointer watches the asset without keeping it loaded. A shared one held here would hide
  // whether the handles free it.
  const std::weak_ptr asset = first->textAsset();
  EXPECT_EQ(first->textAsset(), second->textAsset());

  publisher.Publish(Release("2"), site);
  Update();
  // A new load follows the new release, while both earlier handles still hold the asset of release
  // 1.
  EXPECT_EQ(Load("a.bytes"), "a2");

  first->Release();
  EXPECT_FALSE(asset.expired());
  // The last handle frees the asset at once, with no frame in between.
  second->Release();
  EXPECT_TRUE(asset.expired());
}

TEST_F(Packages, DestroyingOneStopsItsWorkAndFreesItsName) {
  publisher.Publish(Release("1"), site);
  Restart();
  // Leaves a current manifest without any bundles, so that the load and the download below both
  // have something to fetch.
  UpdateManifest();
  PackageManager::SetDefaultPackage(package);
  EXPECT_THROW(PackageManager::CreatePackage(kPackage), core::ArgumentError);
  // Every reply now stalls after a few bytes, so no operation can end by itself before the package
  // is destroyed.
  server.Intercept([](const auto&, ScriptedServer::Reply& reply) {
    reply = {.body = "1234", .fault = Fault::Stall};
  });
  server.ForgetRequests();
  const std::vector<std::shared_ptr<packages::Operation>> operations = {
      package->RequestVersion(true, kTimeout), package->UpdateManifest("2", true, kTimeout),
      package->LoadTextAsset("a.bytes"), package->CreateDownloader({})};
  // The other three were not started by hand, but a downloader waits for its start. They account
  // for one request each, and the two first connections of the download bring the total to five.
  operations.back()->Start();
  // The download begins with two of its three files.
  StepUntil([&] { return server.requests().size() == 3 + packages::ConnectionPace::kFirst; });

  // Removed first, so that the check below shows that the cancelled work did not create the folder
  // again.
  core::Remove(PackageManager::rootFolder());
  PackageManager::DestroyPackage(kPackage);
  // Work that was cut off in mid-request must still come to an end, or whoever waits for it would
  // wait forever.
  for (const auto& operation : operations) EXPECT_EQ(Finish(operation)->error(), "user abort");
  EXPECT_FALSE(fs::exists(PackageManager::rootFolder()));
  EXPECT_EQ(PackageManager::defaultPackage(), nullptr);
  // The test still holds the destroyed package, so its methods must answer: a load gives null, and
  // initialising it again gives an operation that fails.
  EXPECT_EQ(package->LoadTextAsset("a.bytes"), nullptr);
  EXPECT_FALSE(Finish(package->Initialize({}))->succeeded());
  // Has to stand before the lookup below, which reports an error of its own for the unknown name.
  EXPECT_THAT(console.problems(), IsEmpty());
  EXPECT_EQ(PackageManager::GetPackage(kPackage), nullptr);
  EXPECT_THAT(console.errors(), ElementsAre("There is no package DefaultPackage"));

  // Removes the interception, so that a new package under the freed name can be installed
  // normally.
  server.Intercept(nullptr);
  Restart();
  EXPECT_EQ(Update(), "");
}

TEST_F(Packages, TheSimulatedModeServesLooseFiles) {
  // Without a folder of loose files there is nothing to simulate, so the start fails.
  EXPECT_NE(Restart(PlayMode::EditorSimulateMode), "");

  WriteText(appFolder / "LooseAssets/DefaultPackage/Assets/a.txt", "loose");
  // Lies one level above the package's folder, exactly where "../secret" leads. The load must fail
  // although the file exists.
  WriteText(appFolder / "LooseAssets/secret", "outside");
  ASSERT_EQ(Restart(PlayMode::EditorSimulateMode), "");
  EXPECT_EQ(Update(), "");
  EXPECT_EQ(Load("Assets/a.txt"), "loose");
  EXPECT_THAT(Load("../secret"), StartsWith("failed"));
  EXPECT_THAT(server.requests(), IsEmpty());
}

}  // namespace
