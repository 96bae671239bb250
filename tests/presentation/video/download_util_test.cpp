#include "presentation/video/download_util.h"

#include "platform/engine/settings.h"
#include "support/engine_fixture.h"
#include "support/full_disk.h"
#include "support/peak_memory.h"
#include "support/scripted_server.h"
#include "support/swapped_name.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

class Download : public EngineFixture {
 protected:
  Download() { WriteText(dataFolder / "CG/old.txt", "old"); }

  bool To(const std::string& target) {
    return Await(DownloadUtil::Download(server.Url("/v"), target));
  }
  // Besides the host's lock.
  [[nodiscard]] long EntriesOfData() const {
    return std::distance(fs::recursive_directory_iterator(dataFolder), {}) - 1;
  }

  ScriptedServer server;
};

TEST_F(Download, ReplacesTheFolderWithTheFileAndItsChecksum) {
  server.On("/v", {{.body = "abc"}, {}});
  EXPECT_TRUE(To(dataFolder.string() + "\\CG\\PV.mp4"));
  EXPECT_EQ(ReadText(dataFolder / "CG/PV.mp4"), "abc");
  EXPECT_EQ(ReadText(dataFolder / "CG/md5.txt"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(EntriesOfData(), 3);
  EXPECT_TRUE(To(dataFolder / "CG/PV.mp4"));
  EXPECT_EQ(ReadText(dataFolder / "CG/md5.txt"), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(Download, AFailureLeavesTheOldFolderAlone) {
  server.On("/v",
            {{.body = "half of it", .fault = ScriptedServer::Fault::Cut}, {.body = "too long"}});
  EXPECT_FALSE(To(dataFolder / "CG/PV.mp4"));
  EXPECT_THAT(console.infos(), testing::ElementsAre(testing::StartsWith("下载失败: ")));
  {
    const FullDisk full(4);
    EXPECT_THROW(To(dataFolder / "CG/PV.mp4"), core::IoError);
  }
  EXPECT_EQ(ReadText(dataFolder / "CG/old.txt"), "old");
  EXPECT_EQ(EntriesOfData(), 2);
  EXPECT_EQ(Await(DownloadUtil::FetchWebText(ScriptedServer::DeadUrl())), "");
}

TEST_F(Download, AChecksumThatTricklesFailsButASlowLineGetsThrough) {
  engine::Settings::Override("stallTimeout", 2);
  const std::string text(40'000, 'm');
  server.On("/t",
            {{.body = text, .bytesPerSecond = 1}, {.body = text, .bytesPerSecond = 32 * 1024}});
  EXPECT_EQ(Await(DownloadUtil::FetchWebText(server.Url("/t"))), "");
  EXPECT_EQ(Await(DownloadUtil::FetchWebText(server.Url("/t"))), text);
  // Above the floor on its own bytes for three stretches.
  const std::string slow(12'000, 's');
  server.On("/s", {{.body = slow, .bytesPerSecond = 2 * 1024}});
  EXPECT_EQ(Await(DownloadUtil::FetchWebText(server.Url("/s"))), slow);
}

// The server answers 404, so even a broken check would remove nothing.
TEST_F(Download, NeverReplacesTheDataFolderOrOneAboveIt) {
  fs::create_directory_symlink(dataFolder, folder / "link");
  for (const fs::path& target :
       {fs::path("PV.mp4"), fs::path("/PV.mp4"), dataFolder / "PV.mp4", folder / "PV.mp4",
        dataFolder / "CG/../PV.mp4", folder / "link/PV.mp4"}) {
    EXPECT_THROW(To(target), core::ArgumentError) << target;
  }
}

// Its owner cannot delete a folder that holds a read-only one, but may rename it.
TEST_F(Download, SetsAsideWhatItCannotDelete) {
  // The child makes threads of its own, which a process forked from one with threads may not.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  server.On("/v", {{.body = "new"}});
  const auto downloadTwice = [&] {
    // This process's folder is not the test's, so it is given away whole and deleted here.
    if (geteuid() == 0) {
      if (chown(folder.path().c_str(), 65534, 65534) != 0) std::_Exit(2);
      for (const fs::path& entry : fs::recursive_directory_iterator(folder.path())) {
        if (lchown(entry.c_str(), 65534, 65534) != 0) std::_Exit(2);
      }
    }
    BecomeUnprivileged();
    WriteText(dataFolder / "CG/stuck/inner", "stuck");
    fs::permissions(dataFolder / "CG/stuck", fs::perms::owner_read | fs::perms::owner_exec);
    bool installed = false;
    try {
      installed = To(dataFolder / "CG/PV.mp4") && To(dataFolder / "CG/PV.mp4") &&
                  ReadText(dataFolder / "CG/PV.mp4") == "new";
    } catch (const core::IoError& error) {
      std::fprintf(stderr, "%s\n", error.what());
    }
    for (const fs::path& entry : fs::recursive_directory_iterator(dataFolder)) {
      if (fs::is_directory(fs::symlink_status(entry)))
        fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add);
    }
    std::error_code ignored;
    fs::remove_all(folder.path(), ignored);
    std::_Exit(installed ? 0 : 1);
  };
  EXPECT_EXIT(downloadTwice(), testing::ExitedWithCode(0), "");
}

// As the user who owns the data folder can while the new folder is filled and put in place.
TEST_F(Download, ReachesNothingOutsideWhileItsFoldersAreSwappedForLinks) {
  const fs::path outside = folder / "outside";
  WriteText(outside / "PV.mp4", "kept");
  WriteText(outside / "md5.txt", "kept");
  const auto before = Contents(outside);
  server.On("/v", {{.body = "new"}});
  {
    const SwappedName draft(dataFolder / "CG.download", outside);
    const SwappedName installed(dataFolder / "CG", outside);
    for (int round = 0; round < 50; ++round) {
      try {
        (void)To(dataFolder / "CG/PV.mp4");
      } catch (const core::IoError&) {  // NOLINT(bugprone-empty-catch): half the time it is a link.
      }
    }
  }
  EXPECT_EQ(Contents(outside), before);
}

TEST_F(Download, ALargeVideoIsNotHeldInMemory) {
  server.On("/v", {{.body = std::string(64 * 1024, 'v'), .repeat = 4096}});
  const double before = PeakMemory();
  EXPECT_TRUE(To(dataFolder / "CG/PV.mp4"));
  EXPECT_EQ(fs::file_size(dataFolder / "CG/PV.mp4"), 256u << 20);
  // A sanitizer holds on to freed memory.
#ifndef KEEL_SANITIZED
  EXPECT_LT(PeakMemory() - before, 32);
#endif
  RecordProperty("growth", std::to_string(PeakMemory() - before));
}

}  // namespace
