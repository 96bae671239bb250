/*
 * Checks that once a folder is held, file calls below it do not get out through a link, even while
 * a folder in it is being swapped for one. The fixture makes a held folder and a neighbour outside
 * it, and the tests compare the neighbour's contents before and after. Tests that give up rights
 * or hide a system call do so in a child process and report through its exit code, which leaves
 * the test process unchanged.
 */
#include "platform/core/held_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

#include "platform/core/error.h"
#include "platform/core/file.h"
#include "support/swapped_name.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "support/without_openat2.h"

namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;
using testing::SizeIs;

class HeldFolder : public testing::Test {
 protected:
  HeldFolder() {
    WriteText(outside / "keys.store", "outside");
    // The same names are used below the held folder, so a call that got out would change or delete
    // something that the comparison sees.
    WriteText(outside / "a/inner", "outside");
    fs::create_directory(data);
    // Comes last, as the folder has to exist before it can be held.
    core::HoldFolder(data);
  }

  TempFolder folder;
  const fs::path data = folder / "data";
  const fs::path outside = folder / "outside";
};

// Each call is refused before anything outside is reached; a link at the end is the name itself.
TEST_F(HeldFolder, ReachesNothingThroughALink) {
  // One link stands in the middle of a path and the other at its end, because the two are treated
  // differently.
  fs::create_directory_symlink(outside, data / "way");
  fs::create_symlink(outside / "keys.store", data / "end");
  WriteText(data / "own", "own");
  const auto before = Contents(outside);
  const core::ByteView bytes = core::AsBytes(std::string_view("new"));
  const std::function<void()> refused[] = {
      [&] { core::WriteFile(data / "way/keys.store", bytes); },
      [&] { core::ReplaceFile(data / "way/keys.store", bytes); },
      [&] { core::File(data / "way/keys.store", core::File::Mode::Append); },
      [&] { core::File(data / "way/made", core::File::Mode::CreateAfresh); },
      [&] { (void)core::ReadFile(data / "way/keys.store"); },
      [&] { core::CreateFolders(data / "way/made"); },
      [&] { core::Remove(data / "way/keys.store"); },
      [&] { core::Rename(data / "own", data / "way/keys.store"); },
      [&] { core::File(data / "end", core::File::Mode::Create); },
      [&] { (void)core::ReadFile(data / "end"); },
  };
  // Refusal alone is not enough: the comparison that follows shows that nothing was changed before
  // the error.
  for (const auto& call : refused) EXPECT_THROW(call(), core::IoError);
  EXPECT_EQ(Contents(outside), before);

  // Replacing and removing act on the link itself, so a file takes the place of one link and the
  // other is gone.
  core::ReplaceFile(data / "end", bytes);
  core::Remove(data / "way");
  EXPECT_EQ(ReadText(data / "end"), "new");
  // symlink_status looks at the name itself; plain exists would follow a link and miss one that
  // leads nowhere.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "way")));
  EXPECT_EQ(Contents(outside), before);
}

// Writes, creates, removes and renames in a folder while it is swapped for a link to one outside,
// and says whether everything outside stayed as it was.
bool NothingOutsideChangesWhileSwapped(const fs::path& data, const fs::path& outside) {
  const auto before = Contents(outside);
  const fs::path sub = data / "sub";
  // The folder must exist before the swapping begins.
  core::CreateFolders(sub);
  {
    // Lives as long as this block, so the swapping is over when the contents are compared.
    const SwappedName swapped(sub, outside);
    const core::ByteView bytes = core::AsBytes(std::string_view("new"));
    const std::function<void()> calls[] = {
        [&] { core::ReplaceFile(sub / "keys.store", bytes); },
        [&] { core::WriteFile(sub / "a/inner", bytes); },
        [&] { core::File(sub / "keys.store", core::File::Mode::Append).Write(bytes); },
        [&] { core::Remove(sub / "a"); },
        [&] { core::Remove(sub / "keys.store"); },
        [&] { core::CreateFolders(sub / "a/b"); },
    };
    // An escape depends on a swap landing in the middle of a call, so the six calls are repeated
    // 2000 times to make that likely.
    for (int round = 0; round < 2000; ++round) {
      for (const auto& call : calls) {
        try {
          call();
        } catch (
            const core::IoError&) {  // NOLINT(bugprone-empty-catch): half the time it is a link.
        }
      }
    }
  }
  return Contents(outside) == before;
}

TEST_F(HeldFolder, ReachesNothingThroughAFolderSwappedForALink) {
  EXPECT_TRUE(NothingOutsideChangesWhileSwapped(data, outside));
}

TEST_F(HeldFolder, ReachesNothingThroughAFolderSwappedForALinkWithoutOpenat2) {
  const auto race = [&] {
    HideOpenat2();
    // Makes sure that the call is really hidden: a kernel that has it would reject these arguments
    // with an error other than ENOSYS. Code 2 tells this apart from an escape, which gives 1.
    if (syscall(SYS_openat2, AT_FDCWD, ".", nullptr, 0) == 0 || errno != ENOSYS) std::_Exit(2);
    std::_Exit(NothingOutsideChangesWhileSwapped(data, outside) ? 0 : 1);
  };
  EXPECT_EXIT(race(), testing::ExitedWithCode(0), "");
}

// The name is free at once; what was set aside goes at a later save, once it can.
TEST_F(HeldFolder, AFolderThatCannotBeDeletedWholeIsSetAsideForAFileInItsPlace) {
  const fs::path keys = data / "keys.store";
  const auto plantAndSave = [&] {
    // Run as root, the child gives both folders away first, or it could not write in them once its
    // rights are gone.
    if (geteuid() == 0 && chown(folder.path().c_str(), 65534, 65534) != 0) std::_Exit(2);
    if (geteuid() == 0 && chown(data.c_str(), 65534, 65534) != 0) std::_Exit(2);
    BecomeUnprivileged();
    WriteText(keys / "stuck/inner", "stuck");
    // Without the right to write in the folder, the file in it can be read but not deleted, so
    // removing the whole tree fails.
    fs::permissions(keys / "stuck", fs::perms::owner_read | fs::perms::owner_exec);
    core::ReplaceFile(keys, core::AsBytes(std::string_view("new")));
    std::_Exit(ReadText(keys) == "new" ? 0 : 1);
  };
  EXPECT_EXIT(plantAndSave(), testing::ExitedWithCode(0), "");
  std::vector<fs::path> asides;
  for (const fs::path& entry : fs::directory_iterator(data)) {
    if (entry.filename().string().starts_with("keys.store.tmp-")) asides.push_back(entry);
  }
  // Stops the test here if nothing was set aside, since front() needs an element.
  ASSERT_THAT(asides, SizeIs(1));
  EXPECT_EQ(ReadText(asides.front() / "stuck/inner"), "stuck");

  // With write access back, the next save is able to delete what the earlier one had to leave.
  fs::permissions(asides.front() / "stuck", fs::perms::owner_all);
  core::ReplaceFile(keys, core::AsBytes(std::string_view("newer")));
  EXPECT_EQ(ReadText(keys), "newer");
  EXPECT_FALSE(fs::exists(asides.front()));
}

}  // namespace
