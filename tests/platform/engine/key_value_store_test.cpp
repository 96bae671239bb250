/*
 * Checks that the key-value store keeps what was saved and survives damaged, oversized and
 * unreadable files, a full disk and a kill in mid-write. The fixture saves level 1 first, so a
 * test starts from a sound file, and opening another Store on the same path shows what is really
 * on disk. Content that is damaged or too large is moved to "keys.damaged" and the store starts
 * empty, while a file that cannot be read for lack of permission stays where it is and is not
 * overwritten.
 */
#include "platform/engine/key_value_store.h"

#include <sys/stat.h>

#include <csignal>

#include "support/bound_socket.h"
#include "support/engine_fixture.h"
#include "support/full_disk.h"
#include "support/peak_memory.h"
#include "support/unprivileged.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using Store = engine::KeyValueStore;

class KeyValueStore : public testing::Test {
 protected:
  KeyValueStore() {
    store.SetInt("level", 1);
    store.Save();
  }

  // The order matters: the path needs the folder, and the capture must be running before the store
  // opens.
  TempFolder folder;
  const std::filesystem::path file = folder / "keys";
  ConsoleCapture console;
  Store store{file};
};

TEST_F(KeyValueStore, KeepsWhatWasSavedByKind) {
  // The length is given because the text has a zero byte inside, where a plain literal would end.
  const std::string anyBytes("\xFF\0\n", 3);
  store.SetFloat("volume", 0.1f);
  store.SetString(anyBytes, anyBytes);
  store.DeleteKey("level");
  store.Save();
  store.SetInt("unsaved", 1);

  Store reopened(file);
  EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
  // The value was saved as a float, so asking for an integer gives the fallback.
  EXPECT_EQ(reopened.GetInt("volume", 7), 7);
  EXPECT_EQ(reopened.GetString(anyBytes), anyBytes);
  EXPECT_FALSE(reopened.HasKey("level") || reopened.HasKey("unsaved"));
}

TEST_F(KeyValueStore, SetsADamagedFileAsideWithOneError) {
  const std::string sound = ReadText(file);
  std::string flipped = sound;
  // Changes one bit and keeps the length, so the damage can be told only from the content.
  flipped[flipped.size() - 6] ^= 1;
  const std::function<void()> damages[] = {
      [&] { WriteText(file, ""); },
      [&] { WriteText(file, sound.substr(0, sound.size() - 1)); },
      [&] { WriteText(file, flipped); },
      [&] { WriteText(file / "keys", sound); },
      // Opening it to read would wait for a writer for good.
      [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); },
      // Opening it fails, as a fault of the disk would.
      [&] { const BoundSocket socket(file); },
  };
  // What was set aside before gives way, even a folder that holds something.
  WriteText(folder / "keys.damaged/earlier", "");
  for (const auto& damage : damages) {
    // Frees the path, since mkfifo fails on a name that exists.
    std::filesystem::remove(file);
    damage();
    // Looks at the entry without opening it. The same kind under the new name shows that the entry
    // itself was moved.
    const auto kind = std::filesystem::symlink_status(file).type();
    console.Clear();
    Store damaged(file);
    EXPECT_FALSE(damaged.HasKey("level"));
    // After the damage the store must still take changes and save them at the old path.
    damaged.SetInt("level", 2);
    damaged.Save();
    EXPECT_EQ(Store(file).GetInt("level"), 2);
    EXPECT_THAT(console.all(), ElementsAre(HasSubstr("set aside")));
    EXPECT_EQ(std::filesystem::symlink_status(folder / "keys.damaged").type(), kind);
  }
}

// A sparse file reads as its keys and then zeros; reading it whole would take all the memory.
TEST_F(KeyValueStore, SetsAsideAFileLargerThanAnyStoreWithoutReadingIt) {
  const std::string sound = ReadText(file);
  // 100 << 30 is 107374182400 bytes, the number expected in the error.
  std::filesystem::resize_file(file, std::uintmax_t{100} << 30);
  // A peak does not fall again, so even memory taken briefly and given back would show.
  const double before = PeakMemory();
  Store huge(file);
  EXPECT_FALSE(huge.HasKey("level"));
  EXPECT_LT(PeakMemory() - before, 32);
  EXPECT_THAT(console.all(), ElementsAre(AllOf(HasSubstr("set aside"), HasSubstr(file.string()),
                                               HasSubstr("107374182400 bytes"))));
  const std::filesystem::path aside = folder / "keys.damaged";
  EXPECT_EQ(std::filesystem::file_size(aside), std::uintmax_t{100} << 30);
  // Cutting off the zeros brings back the original bytes, which shows that the content was kept.
  std::filesystem::resize_file(aside, sound.size());
  EXPECT_EQ(Store(aside).GetInt("level"), 1);
}

TEST_F(KeyValueStore, DoesNotSaveWhatItCouldNotReadAgain) {
  store.SetString("log", std::string(std::size_t{65} << 20, 'x'));
  store.Save();
  EXPECT_THAT(console.errors(),
              ElementsAre(AllOf(HasSubstr("were not saved"), HasSubstr(file.string()),
                                HasSubstr("more than the store holds"))));
  // The save was refused as a whole, so the file still has its old content. Once the large value
  // is deleted, saving works again.
  EXPECT_EQ(Store(file).GetInt("level"), 1);
  store.DeleteKey("log");
  store.Save();
  EXPECT_FALSE(Store(file).HasKey("log"));
}

// As a passing fault of the disk would.
TEST_F(KeyValueStore, AFileThatCannotBeReadIsLeftAsItIsWithOneError) {
  std::filesystem::permissions(file, std::filesystem::perms::none);
  // The folder allows everything, so a store that tried to rename or replace the file would
  // succeed and be noticed.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  WriteText(folder / "keys.damaged", "earlier");
  console.Clear();
  // Runs in the child process of EXPECT_EXIT, so the test process keeps its privileges. They have
  // to go because root can read a file whatever its permissions.
  const auto useUnreadable = [&] {
    BecomeUnprivileged();
    Store unreadable(file);
    const bool startsEmpty = !unreadable.HasKey("level");
    unreadable.SetInt("level", 2);
    const bool keepsChanges = unreadable.GetInt("level") == 2;
    unreadable.Save();
    unreadable.Save();
    // EXPECT_EXIT matches what the child writes to stderr, so the captured lines are passed on.
    // The other results travel in the exit code.
    for (const std::string& line : console.all()) std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(startsEmpty && keepsChanges && console.all().size() == 1 ? 0 : 1);
  };
  EXPECT_EXIT(useUnreadable(), testing::ExitedWithCode(0), "cannot be read, and are not saved");
  // Still the file that could not be read, not one written in its place.
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::none);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  EXPECT_EQ(Store(file).GetInt("level"), 1);
  EXPECT_EQ(ReadText(folder / "keys.damaged"), "earlier");
}

TEST_F(KeyValueStore, AFullDiskIsOneErrorAndLosesNothing) {
  store.SetInt("level", 2);
  {
    // The limit ends with this block, so the later save can succeed. Two failed saves must give
    // one message.
    const FullDisk full(8);
    store.Save();
    store.Save();
  }
  EXPECT_THAT(console.all(), ElementsAre(HasSubstr("not saved")));
  EXPECT_EQ(Store(file).GetInt("level"), 1);
  // The change is still in memory and needs no second SetInt.
  store.Save();
  EXPECT_EQ(Store(file).GetInt("level"), 2);
}

TEST_F(KeyValueStore, AKillInMidWriteLeavesTheOldStore) {
  store.SetInt("level", 2);
  const auto dieAfterEightBytes = [&] {
    const FullDisk full(8);
    // Writing past the size limit raises SIGXFSZ. SIGKILL cannot be caught, so the process dies
    // there without any cleanup.
    std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
    store.Save();
  };
  EXPECT_EXIT(dieAfterEightBytes(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(Store(file).GetInt("level"), 1);
  // The child worked on its own copy of the store, so level 2 is still unsaved here, and the save
  // must cope with whatever the killed process left behind.
  store.Save();
  EXPECT_EQ(Store(file).GetInt("level"), 2);
}

}  // namespace
