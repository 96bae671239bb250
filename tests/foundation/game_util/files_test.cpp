/*
 * Checks the file helpers of GameUtil on real files in the fixture's folder: copying and deleting
 * folders, creating files, and copying the packaged files that a list names. CopyListed steps the
 * engine until the asynchronous copy is over and returns its error, which is empty if it
 * succeeded. The tests then compare the files on disk and the messages on the console.
 */
#include "foundation/game_util/game_util.h"
#include "foundation/state/resource_path.h"
#include "support/engine_fixture.h"
#include "support/full_disk.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class GameUtilFiles : public EngineFixture {
 protected:
  // Gives the operation's error.
  std::string CopyListed(const std::string& list, const fs::path& destination) {
    const auto operation = std::make_shared<AsyncCompleteOperation<>>();
    tasks::RoutineGroup routines;
    routines.Start(GameUtil::CopyDirRecursivelyAsync(list, "source", destination, operation));
    // Poll returns true while the copy is pending, hence the negation.
    StepUntil([&] { return !operation->Poll(); });
    return operation->error;
  }

  const fs::path packaged = ResourcePath() + "/Android";
  const fs::path from = folder / "from";
  const fs::path to = folder / "to";
};

TEST_F(GameUtilFiles, CopiesAFolderWithoutItsEditorFiles) {
  for (const char* name : {"a", "sub/b", "a.meta", "sub/b.manifest", "x.metadata/c"})
    WriteText(from / name, name);
  // Longer than the new text, so that bytes left over from the old file would show.
  WriteText(to / "a", "older and longer");
  // Only a and sub/b count. x.metadata/c is skipped too, so the match is not limited to a file's
  // own extension. The backslash must work as a separator.
  EXPECT_EQ(GameUtil::CopyDirRecursivelyEditor(folder.path().string() + "\\from", to.string()), 2);
  EXPECT_EQ(ReadText(to / "a"), "a");
  EXPECT_EQ(ReadText(to / "sub/b"), "sub/b");
  EXPECT_EQ(GameUtil::CopyDirRecursivelyEditor((folder / "missing").string(), to.string()), 0);
}

TEST_F(GameUtilFiles, RefusesToCopyAFolderIntoItself) {
  WriteText(from / "a", "a");
  fs::create_directory_symlink(from, folder / "alias");
  // The same folder, the same with a slash at its end, a folder inside it that does not exist yet,
  // and one reached through a link: comparing the paths as text would miss some of these.
  for (const fs::path& target : {from, from / "", from / "inner/copy", folder / "alias/copy"}) {
    EXPECT_THROW(GameUtil::CopyDirRecursivelyEditor(from.string(), target.string()),
                 core::ArgumentError)
        << target;
  }
  // This name merely begins with the source's name and lies beside it, so it has to be accepted.
  EXPECT_EQ(GameUtil::CopyDirRecursivelyEditor(from.string(), from.string() + "2"), 1);
}

TEST_F(GameUtilFiles, DeletesLinksButNotWhatTheyPointTo) {
  WriteText(to / "precious", "kept");
  WriteText(from / "sub/a", "a");
  fs::create_directory_symlink(to, from / "sub/link");
  fs::create_directory_symlink(to, folder / "alias");
  // With a slash at its end, a path to a link leads to the folder behind it, yet only the link may
  // go. A missing folder is passed over quietly.
  for (const fs::path& name : {from, folder / "alias/", folder / "missing"})
    GameUtil::DeleteDirectory(name);
  EXPECT_FALSE(fs::exists(from));
  EXPECT_FALSE(fs::is_symlink(folder / "alias"));
  EXPECT_EQ(ReadText(to / "precious"), "kept");
  EXPECT_THAT(console.problems(), IsEmpty());
}

TEST_F(GameUtilFiles, CreatesAFileWithItsFolderButNeverOverAFolder) {
  GameUtil::CreateFile(to / "sub/a", core::AsBytes("a"), false);
  // This path is already a folder, which must stay as it is, with its file.
  EXPECT_THROW(GameUtil::CreateFile(to / "sub", core::AsBytes("b")), core::IoError);
  EXPECT_EQ(ReadText(to / "sub/a"), "a");
}

TEST_F(GameUtilFiles, CopiesTheListedFilesAndSkipsBadLines) {
  WriteText(packaged / "a", "a");
  WriteText(packaged / "sub/b", "b");
  WriteText(packaged / "../secret", "secret");
  WriteText(packaged.string() + "Other/c", "c");
  EXPECT_EQ(CopyListed("/a|1\r\n\n/a\n/../secret|1\nOther/c|1\n/../Android/a|1\n/sub/b|2\n", to),
            "");
  EXPECT_EQ(ReadText(to / "a"), "a");
  EXPECT_EQ(ReadText(to / "sub/b"), "b");
  EXPECT_THAT(
      console.problems(),
      ElementsAre("file /a error at line  3", "file /../secret|1 error at line  4",
                  "file Other/c|1 error at line  5", "file /../Android/a|1 error at line  6"));
}

TEST_F(GameUtilFiles, GoesOnAfterAFileItCannotFetchAndReportsTheFirst) {
  WriteText(packaged / "a", "a");
  // Both missing files are logged, but the operation keeps the error of the first, and the file
  // after them is still copied.
  EXPECT_EQ(CopyListed("/lost|1\n/gone|1\n/a|1", to),
            "fail to copy file " + (packaged / "lost").string());
  EXPECT_EQ(ReadText(to / "a"), "a");
  EXPECT_THAT(console.infos(), testing::Contains(HasSubstr("copy file error")).Times(2));
}

TEST_F(GameUtilFiles, StopsWhereItCannotWrite) {
  WriteText(packaged / "a", "more than there is room for");
  WriteText(from, "a file");
  // A file where the folder should be makes creating the folder fail; the full disk further down
  // lets that pass and fails on the file, which gives another message.
  EXPECT_EQ(CopyListed("/a|1", from), "创建目录" + from.string() + "失败");
  std::string error;
  {
    const FullDisk full(4);
    error = CopyListed("/a|1", to);
  }
  EXPECT_EQ(error, "创建文件" + (to / "a").string() + "失败");
}

}  // namespace
