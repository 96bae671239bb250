/*
 * Checks that a folder lock keeps a second holder out, waits as long as it is told to and works
 * without write access to its file. A lock is held for the life of its object, so the tests let go
 * by destroying it.
 */
#include "platform/core/folder_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <thread>

#include "support/sleep_watch.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

using namespace std::chrono_literals;
using core::FolderLock;

// Two locks in one process exclude each other as two processes do, each on a file of its own.
TEST(FolderLock, IsTakenWhenItsHolderLetsGoWithinThePatience) {
  const TempFolder folder;
  std::optional<FolderLock> holder(folder.path());
  // Carries the waiter's thread id to the test; 0 means that the thread has not started yet.
  std::atomic<pid_t> waiting = 0;
  std::jthread waiter([&] {
    waiting = gettid();
    try {
      const FolderLock next(folder.path(), 1min);
    } catch (const core::IoError& error) {
      ADD_FAILURE() << error.what();
    }
  });
  while (waiting == 0) std::this_thread::yield();
  // Letting go before the waiter sleeps could hand it a free folder, and the waiting would go
  // untested.
  AwaitSleep(waiting);
  holder.reset();
}

TEST(FolderLock, RefusesAHeldFolderOnceItsPatienceIsOver) {
  const TempFolder folder;
  const FolderLock holder(folder.path());
  // No patience must be refused at once, and 100ms not before that time is over.
  for (const auto patience : {0ms, 100ms}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { const FolderLock next(folder.path(), patience); },
                testing::ThrowsMessage<core::FolderInUseError>(
                    "The folder " + folder.path().string() + " is in use by another process"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, patience);
  }
}

TEST(FolderLock, HoldsAFolderWhoseLockFileCannotBeWritten) {
  const TempFolder folder;
  WriteText(folder / FolderLock::kFileName, "");
  // An unprivileged process can then neither write the lock file nor replace it in the folder.
  std::filesystem::permissions(folder / FolderLock::kFileName, std::filesystem::perms(0444));
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
  const auto lockTwice = [&] {
    // Runs in the child process of EXPECT_EXIT, so the test itself keeps its rights.
    BecomeUnprivileged();
    const FolderLock held(folder.path());
    try {
      const FolderLock second(folder.path());
    } catch (const core::FolderInUseError&) {
      std::exit(0);
    }
    // Reached if the second lock was granted, which would mean that the first one excluded nobody.
    std::exit(1);
  };
  EXPECT_EXIT(lockTwice(), testing::ExitedWithCode(0), "");
}

}  // namespace
