#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "platform/engine/key_value_store.h"
#include "support/peak_memory.h"
#include "support/player_fixture.h"
#include "support/sleep_watch.h"
#include "support/swapped_name.h"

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

// The player as the user who owns the data folder: as root, the user nobody, who is given it.
std::vector<std::string> AsTheOwnerOf(const fs::path& data) {
  if (geteuid() != 0) return {};
  constexpr uid_t kNobody = 65534;
  fs::permissions(data.parent_path(), fs::perms::others_exec, fs::perm_options::add);
  EXPECT_EQ(lchown(data.c_str(), kNobody, kNobody), 0);
  for (const fs::path& entry : fs::recursive_directory_iterator(data)) {
    EXPECT_EQ(lchown(entry.c_str(), kNobody, kNobody), 0);
  }
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

// A folder that holds a read-only one, which its owner cannot delete whole but may rename. Its
// folders are made writable again by the object's end, so that the test's folder can go.
class StuckFolder {
 public:
  StuckFolder(fs::path data, const fs::path& name) : _data(std::move(data)) {
    WriteText(_data / name / "stuck/inner", "stuck");
    fs::permissions(_data / name / "stuck", fs::perms::owner_read | fs::perms::owner_exec);
  }
  StuckFolder(const StuckFolder&) = delete;
  StuckFolder& operator=(const StuckFolder&) = delete;
  ~StuckFolder() {
    for (const fs::path& entry : fs::recursive_directory_iterator(_data)) {
      if (fs::is_directory(fs::symlink_status(entry)))
        fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add);
    }
  }

 private:
  fs::path _data;
};

TEST_F(DataFolder, AFolderThatCannotBeDeletedWhereAFileGoesIsSetAside) {
  const std::string bundle = HostFile("levels_9.txt.rawfile").filename();
  for (const fs::path& name : {fs::path("Packages/DefaultPackage/active.manifest"),
                               "Packages/DefaultPackage/bundles" / fs::path(bundle)}) {
    SCOPED_TRACE(name);
    fs::remove_all(data);
    const StuckFolder stuck(data, name);
    const std::vector<std::string> owner = AsTheOwnerOf(data);
    for (int start = 0; start < 2; ++start) {
      const Run run = Play("", owner);
      EXPECT_TRUE(run.exitCode == 0 && run.Has(kRelease2)) << start << '\n' << run.output;
    }
    EXPECT_TRUE(fs::is_regular_file(data / name));
  }
}

TEST_F(DataFolder, ARepairSetsAsideWhatItCannotDelete) {
  const std::string combat = HostFile("ombat.dll.bytes.rawfile").filename();
  std::atomic<int> badAnswers = 4;
  server.Intercept([&](const ScriptedServer::Request& request, ScriptedServer::Reply& reply) {
    if (request.path.ends_with(combat) && badAnswers-- > 0) reply.fault = Fault::Corrupt;
  });
  const StuckFolder stuck(data, "Packages/junk");
  const Run run = Play("cancel", AsTheOwnerOf(data));
  EXPECT_THAT(run.output, testing::ContainsRegex("修复资源.*release 2"));
  EXPECT_FALSE(fs::exists(data / "Packages/junk"));
}

// So that the next start fetches them again. Only the bundles folder itself is swapped, and what
// it holds is deleted only while it is no link.
void ForgetBundles(const fs::path& data) {
  const int bundles =
      open((data / "Packages/DefaultPackage/bundles").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (bundles < 0) return;
  DIR* listing = fdopendir(bundles);
  while (const dirent* entry = readdir(listing)) {
    if (std::string_view(entry->d_name).ends_with(".rawfile")) unlinkat(bundles, entry->d_name, 0);
  }
  closedir(listing);
}

class SwappedForALink : public PlayerFixture, public testing::WithParamInterface<const char*> {};

// As the user who owns the data folder can while another, root above all, starts the player on it.
// What a start writes, creates or removes is then now and then in a folder outside, or is a link
// to a file there. As root, the data folder is the user nobody's, and so is the thread that swaps.
TEST_P(SwappedForALink, LeadsNoStartOutside) {
  const fs::path outside = folder / "outside";
  WriteText(outside / "msg_log.txt", "kept");
  WriteText(outside / "draft-1-1", "kept");
  ExpectRelease2();
  const std::optional<uid_t> user =
      AsTheOwnerOf(data).empty() ? std::nullopt : std::optional<uid_t>(65534);
  const fs::path name = data / GetParam();
  const fs::path target = fs::is_directory(name) ? outside : outside / name.filename();
  const auto before = Contents(outside);
  {
    const SwappedName swapped(name, target, user);
    for (int start = 0; start < 20; ++start) {
      std::error_code ignored;
      fs::remove(data / "Packages/DefaultPackage/active.manifest", ignored);
      ForgetBundles(data);
      const Run run = Play();
      EXPECT_LE(run.exitCode, 3) << run.output;
    }
  }
  EXPECT_EQ(Contents(outside), before);

  // Where the swaps left the real one, it is the real one again.
  const fs::path swap = name.string() + ".swap";
  if (fs::is_symlink(name)) fs::remove(name);
  if (fs::is_symlink(swap)) {
    fs::remove(swap);
  } else if (!fs::exists(name)) {
    fs::rename(swap, name);
  } else {
    fs::remove_all(swap);
  }
  ExpectRelease2();
}

INSTANTIATE_TEST_SUITE_P(DataFolder, SwappedForALink,
                         testing::Values("Logs", "Logs/msg_log.txt", "keel.lock",
                                         "Packages/DefaultPackage/bundles"),
                         [](const auto& info) {
                           std::string name = fs::path(info.param).filename();
                           std::erase_if(name, [](char c) { return !std::isalnum(c); });
                           return name;
                         });

}  // namespace
