#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "platform/engine/key_value_store.h"
#include "support/peak_memory.h"
#include "support/player_fixture.h"
#include "support/sleep_watch.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using Fault = ScriptedServer::Fault;
using DataFolder = PlayerFixture;

// The bundles that stand in the data folder under their own names.
std::set<std::string> StoredBundles(const fs::path& data) {
  std::set<std::string> names;
  std::error_code ignored;
  for (fs::directory_iterator file(data / "Packages/DefaultPackage/bundles", ignored), end;
       file != end; ++file) {
    if (file->path().extension() == ".rawfile") names.insert(file->path().filename());
  }
  return names;
}

// Sparse files: read whole, they would take all the memory there is, or more than a phone has.
TEST_F(DataFolder, AFileTooLargeForItsKindIsSetAsideAndTheSameStartRunsTheRelease) {
  ExpectRelease2();
  const fs::path manifest = data / "Packages/DefaultPackage/active.manifest";
  const fs::path keys = data / "keys.store";
  const std::string soundKeys = ReadText(keys);
  fs::resize_file(manifest, std::uintmax_t{100} << 30);
  fs::resize_file(keys, std::uintmax_t{4} << 30);
  const Run run = Play();
  EXPECT_TRUE(run.exitCode == 0 && run.Has(kRelease2)) << run.exitCode << '\n' << run.output;
  EXPECT_THAT(run.output, HasSubstr("The saved manifest of DefaultPackage in " + manifest.string() +
                                    " is ignored: FileTooLargeError: Cannot read " +
                                    manifest.string() + ": it holds 107374182400 bytes"));
  EXPECT_LT(fs::file_size(manifest), 1 << 20);
  std::string head(soundKeys.size(), '\0');
  std::ifstream(data / "keys.store.damaged", std::ios::binary).read(head.data(), head.size());
  EXPECT_EQ(head, soundKeys);
  EXPECT_EQ(fs::file_size(data / "keys.store.damaged"), std::uintmax_t{4} << 30);
  EXPECT_LT(PeakMemoryOfChildren(), 300);
  RecordProperty("peak MiB", std::to_string(PeakMemoryOfChildren()));
  ExpectRelease2();
}

// A player killed in the middle of its download leaves the folder free. Of three started at once
// after it, one goes on with the update while the others say that the folder is in use; the
// server holds the first back until they have.
TEST_F(DataFolder, IsUsedByOnePlayerAtATimeAndAKilledOneLeavesItFree) {
  const std::string stalled = HostFile("levels_9.txt.rawfile").filename();
  server.On(stalled, {{.body = ReadText(HostFile(stalled)), .fault = Fault::Stall}});
  const auto killed = StartPlayer();
  ASSERT_TRUE(killed->AwaitOutput("progress: "));
  killed->Signal(SIGKILL);
  EXPECT_EQ(killed->AwaitExit(), 128 + SIGKILL);
  const std::set<std::string> storedBeforeTheKill = StoredBundles(data);
  ASSERT_FALSE(storedBeforeTheKill.empty());
  server.On(stalled, {});

  std::mutex mutex;
  std::condition_variable changed;
  int refused = 0;
  server.Intercept([&](const ScriptedServer::Request&, ScriptedServer::Reply&) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::minutes(1), [&] { return refused == 2; });
  });
  server.ForgetRequests();
  std::vector<PlayerFixture::Run> runs(3);
  {
    std::vector<std::jthread> watchers;
    for (PlayerFixture::Run& run : runs) {
      watchers.emplace_back([&, player = StartPlayer()] {
        run.exitCode = player->AwaitExit();
        run.output = player->output();
        const std::lock_guard lock(mutex);
        if (run.exitCode != 0) ++refused;
        changed.notify_all();
      });
    }
  }
  server.Intercept(nullptr);

  int updated = 0;
  for (const PlayerFixture::Run& run : runs) {
    if (run.exitCode == 0 && run.Has(kRelease2)) {
      ++updated;
    } else {
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_EQ(run.output,
                "keel-player: The folder " + data.string() + " is in use by another process\n");
    }
  }
  EXPECT_EQ(updated, 1);
  for (const std::string& name : FetchedBundles()) {
    EXPECT_FALSE(storedBeforeTheKill.contains(name)) << name;
  }
  engine::KeyValueStore keys(data / "keys.store");
  EXPECT_EQ(keys.GetString("AssetBundleVersionCache"), "2");
  EXPECT_EQ(keys.GetInt("Res_State_Updated"), 1);

  server.ForgetRequests();
  ExpectRelease2();
  EXPECT_THAT(FetchedBundles(), IsEmpty());
  EXPECT_THAT(server.requests(".manifest"), IsEmpty());
}

// As after a relaunch through a store: the second player starts while the first still holds the
// folder, and it goes on once the first has ended.
TEST_F(DataFolder, WaitsForAPlayerThatIsEnding) {
  const std::string stalled = HostFile("levels_9.txt.rawfile").filename();
  server.On(stalled, {{.body = ReadText(HostFile(stalled)), .fault = Fault::Stall}});
  const auto ending = StartPlayer();
  ASSERT_TRUE(ending->AwaitOutput("progress: "));
  server.On(stalled, {});

  const auto next = StartPlayer();
  AwaitSleep(next->id());
  ending->Signal(SIGTERM);
  EXPECT_NE(ending->AwaitExit(), 128 + SIGKILL);
  EXPECT_EQ(next->AwaitExit(), 0) << next->output();
  EXPECT_THAT(next->output(), HasSubstr(kRelease2));
}

// A link planted in place of a folder that a start writes in goes, and what it leads to is left as
// it was.
TEST_F(DataFolder, LeadsNoStartOutsideThroughALinkInPlaceOfAFolder) {
  const fs::path outside = folder / "outside";
  for (const std::string name : {"Logs", "Packages"}) {
    WriteText(outside / name / "msg_log.txt", "kept");
    fs::create_directories(data);
    fs::create_directory_symlink(outside / name, data / name);
  }
  ExpectRelease2();
  for (const std::string name : {"Logs", "Packages"}) {
    EXPECT_EQ(ReadText(outside / name / "msg_log.txt"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside / name), {}), 1) << name;
    EXPECT_FALSE(fs::is_symlink(data / name)) << name;
  }
  EXPECT_THAT(ReadText(data / "Logs/msg_log.txt"), IsEmpty());
  EXPECT_THAT(StoredBundles(data), testing::Not(IsEmpty()));
}

}  // namespace
