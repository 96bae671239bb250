/*
 * Checks what GameLogger writes to its two files, the run log and the message log, and what it
 * does to whatever already lies under their names. Start opens the files and begins to mirror the
 * console; Dispose and Destroy end that. The run log is named after the second of the start and is
 * continued, while the message log has a fixed name and is emptied. Because the fixture's clock
 * sets both the names and the stamps, the expected paths and entries can be spelled out in full.
 */
#include "foundation/logging/game_logger.h"

#include <sys/stat.h>

#include <thread>

#include "support/engine_fixture.h"
#include "support/full_disk.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

class Logger : public EngineFixture {
 protected:
  static GameLogger& logger() { return GameLogger::instance(); }

  // A log file with these entries, all written in the clock's first second.
  static std::string Entries(std::initializer_list<std::string> texts) {
    // The byte order mark stands once at the head of the file, even if a later start continues it.
    std::string file = "\xEF\xBB\xBF";
    for (const std::string& text : texts) file += "[31-02-03-04-05:06]:" + text + "\r\n";
    return file;
  }

  // The name holds the clock's time, 2031-02-03 04:05:06, so a start in another second would write
  // elsewhere.
  const std::filesystem::path runLog = dataFolder / "Logs/log-20310203-040506.txt";
  const std::filesystem::path messageLog = dataFolder / "Logs/msg_log.txt";
};

TEST_F(Logger, WritesEachFormWithItsPrefix) {
  const std::vector<core::FormatArg> args = {1, "two"};
  GameLogger::Trace("before the start");
  logger().Start();
  // The file exists but is empty: the early trace is dropped, and the byte order mark comes only
  // with the first entry.
  EXPECT_EQ(ReadText(runLog), "");

  // A text without arguments is not treated as a format, so its {0} survives.
  GameLogger::Trace("plain {0}");
  GameLogger::Trace(true, "yes");
  // The condition is false, so this call leaves no entry: eight calls to the run log, seven
  // entries.
  GameLogger::Trace(false, "no");
  GameLogger::Trace("one {0}", "text");
  GameLogger::Trace("{2}{1}{0}", 1, 2, 3);
  GameLogger::Trace("{0} {1}", args);
  logger().Debug(nullptr);
  logger().Output("{1}", args);
  logger().MsgLog("message {0}", 5);
  EXPECT_EQ(ReadText(runLog),
            Entries({"[Trace 2/3 04:05:06 007]plain {0}", "[Trace 2/3 04:05:06 007]yes", "one text",
                     "321", "[Trace 64063454706007]1 two", "null", "two"}));
  EXPECT_EQ(ReadText(messageLog), Entries({"message 5"}));
}

TEST_F(Logger, MirrorsTheConsoleOnceWithTheTrace) {
  logger().Start();
  // A second start must not attach to the console twice. The pattern has to match the whole file,
  // so a doubled entry would fail it.
  logger().Start();
  GameLogger::AssertIsTrue(true, "holds");
  GameLogger::AssertIsFalse(true, "broken");
  EXPECT_THAT(ReadText(runLog),
              MatchesRegex("[^]]*]:Error:Assert.IsFalse failed! : broken\n"
                           " at tests/foundation/logging/game_logger_test.cpp:[0-9]+\r\n"));
}

TEST_F(Logger, AStartInTheSameSecondContinuesTheRunLogAndEmptiesTheMessageLog) {
  logger().Start();
  logger().Output("failed start");
  logger().MsgTrace("old");
  GameLogger::Dispose();
  // Nothing is open between Dispose and the next start, so this text is lost and not kept for
  // later.
  GameLogger::Trace("between");
  logger().Start();
  logger().Output("restart");
  EXPECT_EQ(ReadText(runLog), Entries({"failed start", "restart"}));
  EXPECT_EQ(ReadText(messageLog), "");
}

TEST_F(Logger, WritesNothingThroughALinkOrFifoUnderALogsName) {
  const std::filesystem::path outside = folder / "outside.txt";
  WriteText(outside, "kept");
  std::filesystem::create_directories(messageLog.parent_path());
  std::filesystem::create_symlink(outside, messageLog);
  // Opening a FIFO for writing waits for a reader, so Start would hang here if it did not first
  // put a regular file in its place.
  ASSERT_EQ(mkfifo(runLog.c_str(), 0644), 0);
  logger().Start();
  logger().Output("run");
  logger().MsgLog("message");
  EXPECT_EQ(ReadText(outside), "kept");
  EXPECT_EQ(ReadText(runLog), Entries({"run"}));
  EXPECT_EQ(ReadText(messageLog), Entries({"message"}));
}

// A second name of a file elsewhere: the file is the same, so emptying the log would empty it.
TEST_F(Logger, WritesNothingThroughAHardLinkUnderALogsName) {
  const std::filesystem::path outside = folder / "outside.txt";
  WriteText(outside, "kept");
  std::filesystem::create_directories(messageLog.parent_path());
  // A hard link looks like any regular file, so a check for symbolic links alone would let it
  // through.
  std::filesystem::create_hard_link(outside, messageLog);
  logger().Start();
  logger().MsgLog("message");
  EXPECT_EQ(ReadText(outside), "kept");
  EXPECT_EQ(ReadText(messageLog), Entries({"message"}));
}

TEST_F(Logger, WritesNothingThroughALinkInPlaceOfTheLogsFolder) {
  const std::filesystem::path outside = folder / "outside";
  WriteText(outside / "msg_log.txt", "kept");
  std::filesystem::create_directories(dataFolder);
  std::filesystem::create_directory_symlink(outside, dataFolder / "Logs");
  logger().Start();
  logger().Output("run");
  logger().MsgLog("message");
  EXPECT_EQ(ReadText(outside / "msg_log.txt"), "kept");
  // Only the file put there by the test: the run log was not created behind the link either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 1);
  // The link itself is replaced by a real folder, and its target is left alone.
  EXPECT_FALSE(std::filesystem::is_symlink(dataFolder / "Logs"));
  EXPECT_EQ(ReadText(runLog), Entries({"run"}));
  EXPECT_EQ(ReadText(messageLog), Entries({"message"}));
}

// What a folder holds may be anybody's, so it stays, and only that log is not written.
TEST_F(Logger, KeepsAFolderUnderALogsNameWithAllItHolds) {
  WriteText(messageLog / "kept", "kept");
  logger().Start();
  EXPECT_EQ(ReadText(messageLog / "kept"), "kept");
  EXPECT_THAT(console.all(), ElementsAre(HasSubstr(messageLog.string())));
}

TEST_F(Logger, WindowsHasNoMessageLog) {
  // Must be set before Start, which decides then whether to open a message log.
  engine::Application::info().platform = engine::Platform::Windows;
  logger().Start();
  logger().MsgLog("dropped");
  EXPECT_TRUE(std::filesystem::exists(runLog));
  EXPECT_FALSE(std::filesystem::exists(messageLog));
}

TEST_F(Logger, OnlyTheMessageLogAndBadFormatsThrow) {
  // Output formats its text even while no log is open, so a bad format throws before the start.
  // MsgLog gives up first and stays quiet.
  EXPECT_THROW(logger().Output("{1}", 0), core::FormatError);
  logger().MsgLog("{1}", 0);
  logger().Start();
  {
    // The disk is full only within this block. The run log swallows the failed write, while the
    // message log reports it.
    const FullDisk full;
    logger().Output("lost");
    EXPECT_THAT([] { logger().MsgLog("lost"); }, testing::Throws<core::IoError>());
  }
  logger().Destroy();
  logger().Output("closed");
  // Once opened and then closed, the message log throws, unlike one that was never opened.
  EXPECT_THROW(logger().MsgLog("closed"), core::IoError);
  EXPECT_EQ(ReadText(runLog), "");
}

TEST_F(Logger, AnUnwritableFolderIsOneExceptionForEachLog) {
  std::filesystem::remove_all(dataFolder);
  // A file in the folder's place makes creating it fail for any user, even one whom permissions do
  // not stop.
  WriteText(dataFolder, "a file, not a folder");
  logger().Start();
  logger().Start();
  logger().MsgLog("dropped");
  EXPECT_THAT(console.all(), ElementsAre(HasSubstr("Cannot create the folder"),
                                         HasSubstr("Cannot create the folder")));
}

// What it holds is not the log's to remove, so the message log stays shut.
TEST_F(Logger, AMessageLogThatCannotOpenLeavesTheRunLogWriting) {
  WriteText(messageLog / "kept", "kept");
  logger().Start();
  logger().Output("run");
  logger().MsgLog("dropped");
  EXPECT_EQ(ReadText(messageLog / "kept"), "kept");
  EXPECT_THAT(console.all(), ElementsAre(HasSubstr(messageLog.string())));
  // The run log is already mirroring the console when the message log's failure is reported, so it
  // holds that message too.
  EXPECT_THAT(ReadText(runLog), AllOf(HasSubstr(messageLog.string()), HasSubstr("run")));
}

TEST_F(Logger, CanBeDisposedWhileOtherThreadsLog) {
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < 3; ++thread) {
    // These threads reach the logger only through the console it mirrors, so they race with Start
    // and Dispose without calling it.
    threads.emplace_back([](std::stop_token stop) {
      while (!stop.stop_requested()) engine::Console::Log("noise");
    });
  }
  for (std::uintmax_t round = 0; round < 50; ++round) {
    logger().Start();
    // Waiting for the file to grow proves that other threads are writing when Dispose comes. The
    // clock stands still, so the rounds share one file.
    const auto size = std::filesystem::file_size(runLog);
    while (std::filesystem::file_size(runLog) == size) std::this_thread::yield();
    GameLogger::Dispose();
  }
  // Destroying a jthread asks it to stop and joins it. The line break at the end then shows that
  // the last entry was not torn.
  threads.clear();
  EXPECT_THAT(ReadText(runLog), testing::EndsWith("\r\n"));
}

}  // namespace
