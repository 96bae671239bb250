/*
 * Checks that files are replaced whole and read with care, using real files, pipes, sockets and
 * links in a temporary folder. ReplaceFile writes a draft beside the target and puts it in the
 * target's place, so the tests look at which names are left as well as at the text. ReadFile must
 * refuse what is not a regular file, or is too large, without waiting or filling the memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "platform/core/error.h"
#include "support/bound_socket.h"
#include "support/child_process.h"
#include "support/planted_links.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing::AnyOf;
using testing::UnorderedElementsAre;

// The order of the names is whatever the file system gives, so callers with several names compare
// them unordered.
std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const fs::path& entry : fs::directory_iterator(folder.path())) {
    names.push_back(entry.filename());
  }
  return names;
}

TEST(ReplaceFile, LeavesOneWholeFileWhenTwoWritersMeet) {
  const TempFolder folder;
  const fs::path file = folder / "keys.store";
  // Each text repeats one letter, so a file that is cut short or mixed from both matches neither.
  const std::string first(64 * 1024, 'a');
  const std::string second(64 * 1024, 'b');
  {
    std::vector<std::jthread> writers;
    for (const std::string* text : {&first, &second}) {
      writers.emplace_back([&, text] {
        // An exception that left the thread would end the whole program, so it is turned into a
        // failure here.
        try {
          for (int i = 0; i < 100; ++i) core::ReplaceFile(file, core::AsBytes(*text));
        } catch (const core::IoError& error) {
          ADD_FAILURE() << error.what();
        }
      });
    }
  }
  EXPECT_THAT(ReadText(file), AnyOf(first, second));
  // A draft left behind by either writer would show up as a second name.
  EXPECT_THAT(Names(folder), UnorderedElementsAre("keys.store"));
}

TEST(ReplaceFile, DeletesTheDraftsOfWritersThatHaveEnded) {
  const TempFolder folder;
  // Supplies the id of a process that has already ended.
  ChildProcess ended({"true"});
  ended.AwaitExit();
  // A draft's name carries the id of its writer. This one bears the id of the test itself, which
  // still runs, so it has to stay.
  const std::string live = "keys.store.tmp-" + std::to_string(getpid()) + "-999999";
  const std::string ofTheEnded = "keys.store.tmp-" + std::to_string(ended.id()) + "-7";
  // The bare .tmp name goes as well, but .tmpl merely begins like a draft and stays.
  for (const std::string& name :
       {std::string("keys.store.tmp"), ofTheEnded, live, std::string("keys.store.tmpl")}) {
    WriteText(folder / name, "left behind");
  }
  core::ReplaceFile(folder / "keys.store", core::AsBytes(std::string_view("new")));
  EXPECT_THAT(Names(folder), UnorderedElementsAre("keys.store", live, "keys.store.tmpl"));
}

// The FIFO has no writer, so opening it to read would wait for one for good; opening the socket
// fails as a fault of the disk would.
TEST(ReadFile, RefusesWhatIsNotAFileAtOnce) {
  const TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
  const BoundSocket socket(folder / "socket");
  // The link is judged by what it leads to, and so gets the same refusal as the pipe.
  fs::create_symlink(folder / "fifo", folder / "link");
  fs::create_directory(folder / "folder");
  for (const auto& [name, reason] : {std::pair{"fifo", "it is not a regular file"},
                                     {"socket", "it is not a regular file"},
                                     {"link", "it is not a regular file"},
                                     {"folder", "it is a folder"}}) {
    EXPECT_THAT([&] { (void)core::ReadFile(folder / name); },
                testing::ThrowsMessage<core::NotAFileError>(
                    "Cannot read " + (folder / name).string() + ": " + reason));
  }
}

// Each level of a folder that is deleted holds a descriptor, so one planted hundreds deep is set
// aside instead; any that a start makes is deleted.
TEST(ReplaceFile, DeletesADeepFolderInItsPlaceAndSetsAsideOneTooDeep) {
  const TempFolder folder;
  const fs::path keys = folder / "keys.store";
  // A depth of 100 is deleted and one of 300 set aside, which leaves the single draft name
  // expected at the end.
  for (const int depth : {100, 300}) {
    fs::path deepest = keys;
    for (int level = 0; level < depth; ++level) deepest /= "a";
    fs::create_directories(deepest);
    core::ReplaceFile(keys, core::AsBytes(std::string_view("new")));
    EXPECT_EQ(ReadText(keys), "new") << depth;
    // Frees the name, so that the next round can plant a folder there.
    fs::remove(keys);
  }
  EXPECT_THAT(Names(folder), testing::ElementsAre(testing::StartsWith("keys.store.tmp-")));
}

// A file of /proc tells a size of 0 and then holds more, as one that grows during the read does.
TEST(ReadFile, RefusesAFileBeyondItsLimitBeforeReadingIt) {
  const TempFolder folder;
  const fs::path file = folder / "manifest";
  WriteText(file, "12345");
  // The limit itself is still allowed: 5 bytes pass with 5 and fail with 4.
  EXPECT_EQ(core::AsText(core::ReadFile(file, 5)), "12345");
  EXPECT_THAT([&] { (void)core::ReadFile(file, 4); },
              testing::ThrowsMessage<core::FileTooLargeError>(
                  "Cannot read " + file.string() +
                  ": it holds 5 bytes, more than such a file ever holds (4)"));
  // Takes up no such space on the disk, but reading it into memory would need 100 GiB, so the size
  // has to be checked first.
  fs::resize_file(file, std::uintmax_t{100} << 30);
  EXPECT_THROW((void)core::ReadFile(file, 1 << 20), core::FileTooLargeError);
  // The size tells nothing here, so the read stops one byte past the limit of 16 and reports 17.
  EXPECT_THAT([] { (void)core::ReadFile("/proc/self/maps", 16); },
              testing::ThrowsMessage<core::FileTooLargeError>(testing::HasSubstr("17 bytes")));
  // With room enough, the content is read in full although the size says 0.
  EXPECT_GT(core::ReadFile("/proc/self/maps", 1 << 20).size(), 16);
}

TEST(ReplaceFile, NeitherFollowsNorReusesWhatStandsAtADraftsName) {
  const TempFolder folder;
  const PlantedLinks links(folder.path(), "keys.store.tmp-");
  // An ordinary file at another name that a draft could take, next to the planted links.
  const fs::path planted = links.draft.string() + "3";
  WriteText(planted, "planted");

  core::ReplaceFile(folder / "keys.store", core::AsBytes(std::string_view("new")));
  EXPECT_EQ(ReadText(folder / "keys.store"), "new");
  EXPECT_TRUE(links.outsideIsUntouched());
  // Writing into it would have changed its text and renaming it would have removed it, so the
  // draft was made under a different name.
  EXPECT_EQ(ReadText(planted), "planted");
}

}  // namespace
