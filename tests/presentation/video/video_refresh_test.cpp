/*
 * Checks how the controller compares the local checksum with the server's, downloads the video
 * when it must, and switches to it. Reply hands over the server addresses, building or showing the
 * controller starts a check, and the scripted server counts the requests. Checks and downloads
 * outlive the controller, so tests use DestroyAndSettle to wait for their end before they count.
 * The local files under the data folder and the PlayPersistentFirst key carry state from one build
 * to the next.
 */
#include <nlohmann/json.hpp>

#include "foundation/settings/game_settings.h"
#include "launch/host/game_engine.h"
#include "launch/version/patch_config.h"
#include "platform/engine/settings.h"
#include "presentation/video/download_util.h"
#include "presentation/video/video_scene.h"
#include "support/java_side.h"
#include "support/peak_memory.h"
#include "support/scripted_server.h"

namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

const std::string kVideo = "the server's video";
const std::string kChecksum = GameSettings::Md5(kVideo);

class VideoRefresh : public VideoScene {
 protected:
  VideoRefresh() {
    // Not a host name, so that a request for the default server fails without a look-up.
    engine::Settings::Override("videoServerHost", "no host");
    server.On("/PV.mp4", {{.body = kVideo}});
    server.On("/md5.txt", {{.body = kChecksum}});
  }

  static void Reply(std::vector<std::string> cgUrls) {
    const auto reply = std::make_shared<PatchInfo>();
    reply->cg_urls = std::move(cgUrls);
    PatchConfig::UpdatePatchInfo(reply);
  }

  // Waits until every check and download has ended: each keeps the controller's memory alive.
  void DestroyAndSettle() {
    // Taken before the controller is destroyed, since it is the only way left to see when the last
    // task lets go of it.
    const auto memory = controller->weak_from_this();
    engine::Destroy(object);
    StepUntil([&] { return memory.expired(); }, 0ms);
  }

  // Enabling the controller starts a check, so hiding and showing it asks the server again.
  void CheckAgain() {
    VideoPlayController::Show(false);
    VideoPlayController::Show(true);
  }

  std::size_t Downloads() const { return server.requests("/PV.mp4").size(); }

  ScriptedServer server;
  const std::filesystem::path checksumFile = dataFolder / "CG/md5.txt";
};

TEST_F(VideoRefresh, TheServersVideoReplacesThePackagedOneWhileItPlays) {
  Build();
  decoder.latest().isReady = true;
  StepFor(3s);
  EXPECT_EQ(decoder.latest().file, packagedVideo);
  EXPECT_EQ(Shown(), "video");

  // The address holds a backslash before the slash, as JSON may escape it, and the request's path
  // shows that it is removed. The dead second address is there to show that the first one is used.
  Reply({server.Url() + "\\/cg", ScriptedServer::DeadUrl()});
  StepUntil([&] { return decoder.opened.size() == 2; }, 0ms);
  EXPECT_FALSE(decoder.opened.front()->isOpen);
  // The old video is closed as soon as the new one opens, so the mask covers the screen until the
  // new one is ready.
  EXPECT_EQ(Shown(), "MaskBg");
  EXPECT_EQ(ReadText(decoder.latest().file), kVideo);
  EXPECT_EQ(server.requests().back().path, "/cg/PV.mp4");

  decoder.latest().isReady = true;
  Step();
  EXPECT_EQ(Shown(), "video");
  EXPECT_EQ(decoder.latest().position, 0);
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(VideoRefresh, AChecksumFileTooLargeToBeOneIsReplacedWithTheVideo) {
  WriteText(checksumFile, kChecksum);
  // The file still begins with the right checksum, so only its size of 4 GiB gives it away.
  // Reading it whole would also break the memory limit below.
  std::filesystem::resize_file(checksumFile, std::uintmax_t{4} << 30);
  Reply({server.Url()});
  const double before = PeakMemory();
  Build();
  DestroyAndSettle();
  EXPECT_LT(PeakMemory() - before, 32);
  EXPECT_EQ(Downloads(), 1);
  EXPECT_EQ(ReadText(checksumFile), kChecksum);
  EXPECT_THAT(console.all(), ElementsAre(AllOf(HasSubstr(checksumFile.string()),
                                               HasSubstr("it holds 4294967296 bytes"))));
}

TEST_F(VideoRefresh, DownloadsWhenTheChecksumsDifferEvenAfterTheControllerIsGone) {
  struct Case {
    std::optional<std::string> remote;
    std::optional<std::string> local;
    bool packagedFailedBefore;
    std::size_t downloads;
  };
  // Equal checksums never cause a download, even after the packaged video has failed. When they
  // differ, the server's checksum is reason enough, and a trailing newline counts as a difference.
  // If the server has none, only an earlier failure causes one. An empty local file equals the
  // empty answer and so prevents it, but a missing file does not.
  const Case cases[] = {
      {kChecksum, std::nullopt, false, 1},    {kChecksum, "older", false, 1},
      {kChecksum, kChecksum, true, 0},        {kChecksum + "\n", kChecksum, false, 1},
      {std::nullopt, std::nullopt, false, 0}, {std::nullopt, std::nullopt, true, 1},
      {std::nullopt, kChecksum, true, 1},     {std::nullopt, "", true, 0},
  };
  Reply({server.Url()});
  for (const Case& test : cases) {
    server.ForgetRequests();
    server.On("/md5.txt", {{.status = test.remote ? 200 : 404, .body = test.remote.value_or("")}});
    // Each case starts without the folder, so a video that an earlier case downloaded cannot
    // satisfy the check at the end.
    std::filesystem::remove_all(dataFolder / "CG");
    if (test.local) WriteText(checksumFile, *test.local);
    keys().SetInt("PlayPersistentFirst", test.packagedFailedBefore);
    Build();
    DestroyAndSettle();
    EXPECT_EQ(Downloads(), test.downloads) << &test - cases;
    EXPECT_EQ(exists(downloadedVideo), test.downloads == 1) << &test - cases;
  }
  // Each build opened one video: the controller was gone before its download ended, so none
  // switched to the new file.
  EXPECT_EQ(decoder.opened.size(), std::size(cases));
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(VideoRefresh, NeitherReadsNorWritesThroughALinkInPlaceOfTheVideosFolder) {
  const std::filesystem::path outside = folder / "outside";
  WriteText(outside / "PV.mp4", "outside");
  // The checksum matches the server's, so reading it through the link would prevent the download.
  // The count of 1 below shows that it was not used.
  WriteText(outside / "md5.txt", kChecksum);
  std::filesystem::create_directories(dataFolder);
  std::filesystem::create_directory_symlink(outside, dataFolder / "CG");
  Reply({server.Url()});
  Build();
  DestroyAndSettle();
  EXPECT_EQ(decoder.latest().file, packagedVideo);
  EXPECT_EQ(Downloads(), 1);
  // The link itself is replaced by a real folder, and what it pointed to keeps its contents.
  EXPECT_FALSE(std::filesystem::is_symlink(dataFolder / "CG"));
  EXPECT_EQ(ReadText(downloadedVideo), kVideo);
  EXPECT_EQ(ReadText(outside / "PV.mp4"), "outside");
  EXPECT_EQ(ReadText(outside / "md5.txt"), kChecksum);
}

TEST_F(VideoRefresh, AnEmptyListFetchesNothingAndAnEmptyAddressMeansTheDefaultServer) {
  // With an earlier failure stored, a download is due even without a checksum from the server, so
  // only the empty list can explain that nothing is fetched.
  keys().SetInt("PlayPersistentFirst", 1);
  Reply({});
  Build();
  DestroyAndSettle();
  EXPECT_THAT(console.all(), IsEmpty());

  // The empty first entry stands for the default server, which cannot be reached here. The second
  // address is not tried in its place, so the scripted server gets no request.
  Reply({"", server.Url()});
  Build();
  DestroyAndSettle();
  EXPECT_THAT(console.all(), ElementsAre(StartsWith("下载失败: ")));
  EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(VideoRefresh, AFailedPackagedVideoIsFetchedOnceForTheNextRun) {
  JavaSide java;
  Reply({server.Url()});
  server.On("/md5.txt", {{.status = 404}});
  Build();
  decoder.latest().error = "damaged";
  Step();
  DestroyAndSettle();

  EXPECT_EQ(Downloads(), 1u);
  EXPECT_EQ(ReadText(downloadedVideo), kVideo);
  // The new file is only stored. This run has already fallen back and does not open it.
  EXPECT_EQ(decoder.opened.size(), 1u);
  EXPECT_EQ(java.CountOf("requestPermission"), 2);
}

TEST_F(VideoRefresh, TheGameHearsOfAFailureWhoseRecoveryFails) {
  JavaSide java;
  java.Fail("hasPermission");
  video::VideoPlayer::decoder = nullptr;
  Build();
  // The broadcast must go out even though the attempt to recover throws, and both errors are
  // logged in that order.
  EXPECT_EQ(errorBroadcasts, 1);
  EXPECT_THAT(console.errors(), ElementsAre(StartsWith("VideoPlayer error: "),
                                            StartsWith("VideoPlayer failure recovery error: ")));
}

TEST_F(VideoRefresh, OneDownloadRunsAtATime) {
  // The stalled answer keeps the first download running while the video's failure asks for
  // another.
  server.On("/PV.mp4", {{.body = kVideo, .fault = ScriptedServer::Fault::Stall}});
  Reply({server.Url()});
  Build();
  StepUntil([&] { return Downloads() == 1; }, 0ms);
  decoder.latest().error = "damaged";
  Step();
  // A second download would be asked for before this request is.
  Await(DownloadUtil::FetchWebText(server.Url("/md5.txt")));
  EXPECT_EQ(errorBroadcasts, 1);
  EXPECT_EQ(Downloads(), 1u);
}

TEST_F(VideoRefresh, ADiskFailureDoesNotBlockTheNextDownload) {
  std::filesystem::remove_all(dataFolder);
  WriteText(dataFolder, "a file in the folder's place");
  Reply({server.Url()});
  BuildWithoutSplash();
  // The download cannot create its folder where a file stands, and the failure is logged as an
  // exception. Had it left the download marked as running, the check after the file's removal
  // would never fetch the video.
  StepUntil([&] { return !console.exceptions().empty(); }, 0ms);

  std::filesystem::remove(dataFolder);
  CheckAgain();
  StepUntil([&] { return decoder.latest().file == downloadedVideo; }, 0ms);
}

TEST_F(VideoRefresh, NothingIsCheckedWithoutAPlayer) {
  Reply({server.Url()});
  Build([&] { engine::DestroyImmediate(player); });
  DestroyAndSettle();
  EXPECT_THAT(console.all(), ElementsAre(HasSubstr("No VideoPlayer")));
  EXPECT_THAT(server.requests(), IsEmpty());
}

struct RecheckingController : VideoPlayController {
  // Set in the constructor, so that it already holds when the scene first enables the controller.
  RecheckingController() { _autoCheck = true; }
};

TEST_F(VideoRefresh, TheRecheckRunsEveryTenSecondsUntilItIsDisabled) {
  WriteText(checksumFile, kChecksum);
  Reply({server.Url()});
  BuildWithoutSplash<RecheckingController>();
  CheckAgain();
  decoder.latest().isReady = true;
  const auto gameEngine = Spawn<GameEngine>();
  // The engine is disabled so that the loop below alone calls its update, once for each simulated
  // second.
  gameEngine->setEnabled(false);
  const auto driveFor = [&](int seconds) {
    for (int second = 0; second < seconds; ++second) {
      Step(1, 1s);
      gameEngine->onUpdate();
    }
  };
  // Stops just before a third recheck would come at 33 seconds. The local checksum matches, so
  // each check costs exactly one request and nothing is downloaded.
  driveFor(32);
  VideoPlayController::Show(false);
  driveFor(30);
  DestroyAndSettle();
  // One for each time that it was enabled, and one each after 11 and 22 seconds.
  EXPECT_EQ(server.requests().size(), 4u);
}

}  // namespace
