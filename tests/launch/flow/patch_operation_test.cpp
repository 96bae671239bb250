/*
 * Runs PatchOperation on its own and checks the order of its stage reports, the bundles it
 * requests and its answers to user events. The fixture publishes release 2 with one untagged and
 * two tagged assets and collects the text of each stage report. Create makes an operation and
 * resets the logs, after which a test either runs it to the end or starts it and steers it with
 * events. Stages are compared by their default tip texts, looked up by id.
 */
#include "launch/update/patch_operation.h"

#include "launch/flow/launch_fixture.h"
#include "launch/update/update_events.h"
#include "launch/version/patch_config.h"
#include "platform/engine/time.h"

namespace {

using namespace std::chrono_literals;
using Mode = PatchOperation::EDownloadMode;
using Stage = UpdateEvents::PatchStatesChange;
using Tip = Patch::Config::TipConfig;

// The operation as the game logic would use it, without the updater.
class Patching : public Launch {
 protected:
  // No launch runs here, so the constructor itself sets the host and loads the configuration that
  // an operation relies on.
  Patching() {
    release.assets["Assets/level"] = "level";
    release.assets["Assets/music"] = "music";
    release.assets["Assets/voice"] = "voice";
    release.tags = {{"Assets/music", {"Music"}}, {"Assets/voice", {"Voice"}}};
    files = Publish("2");
    PatchConfig::SetResHost(server.Url());
    Await(PatchConfig::LoadConfigs());
    ZentuEvents::Add<Stage>([this](const IUpdateEvent& message) {
      stages.push_back(dynamic_cast<const Stage&>(message).Tips);
    });
  }

  // Clearing the stages and requests lets a test create several operations and check each on its
  // own.
  void Create(bool autoDownload, Mode mode = Mode::Core, std::vector<std::string> tags = {},
              bool useActiveManifest = false) {
    stages.clear();
    server.ForgetRequests();
    operation =
        std::make_shared<PatchOperation>("DefaultPackage", "", packages::PlayMode::HostPlayMode,
                                         autoDownload, mode, std::move(tags), useActiveManifest);
  }

  void RunToEnd() {
    operation->Start();
    Await(operation->Completion());
  }

  // The listener exists only from this call on, so a message sent earlier is missed and the wait
  // would go on.
  template <class Message>
  void AwaitMessage() {
    bool hasArrived = false;
    GameBase::Event::UpdateEventGroup listening;
    listening.Add<Message>([&](const IUpdateEvent&) { hasArrived = true; });
    StepUntil([&] { return hasArrived; });
  }

  static std::vector<std::string> Texts(std::initializer_list<int> ids) {
    std::vector<std::string> texts;
    for (const int id : ids) texts.push_back(Tip::DefaultStr(id));
    return texts;
  }

  PublishedFiles files;
  std::shared_ptr<PatchOperation> operation;
  std::vector<std::string> stages;
};

TEST_F(Patching, GoesThroughItsStagesAndFetchesWhatItsModeAsksFor) {
  // Core mode ignores the tag it is given: only the untagged level is fetched, which makes one
  // request.
  Create(true, Mode::Core, {"Music"});
  RunToEnd();
  EXPECT_TRUE(operation->succeeded());
  EXPECT_EQ(stages, Texts({17, 22, 21, 19, 20, 18, 23}));
  EXPECT_EQ(server.requests(".rawfile").size(), 1);

  // The active manifest leaves out the stages before 19, and with the level already there nothing
  // is left to download. The user event sent in the middle must change nothing.
  Create(true, Mode::Tags, {}, true);
  operation->Start();
  UserEventDefine::UserTryInitialize::SendEventMessage();
  Await(operation->Completion());
  EXPECT_EQ(stages, Texts({19, 23}));
  EXPECT_THAT(console.problems(), testing::IsEmpty());

  // Each pass finds one bundle missing: music by its tag, then voice as the last one left. The
  // total of one request also shows that no version or manifest was fetched.
  for (const auto& [mode, asset] :
       {std::pair(Mode::Tags, "Assets/music"), std::pair(Mode::All, "Assets/voice")}) {
    Create(true, mode, {"Music"}, true);
    RunToEnd();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests(files.bundles.at(asset)).size(), 1);
  }
}

TEST_F(Patching, WithoutAutomaticDownloadAFailedStepWaitsForTheUser) {
  server.On(files.versionFile, {{.status = 500}});
  Create(false);
  operation->Start();
  AwaitMessage<UpdateEvents::VersionUpdateFailed>();
  server.On(files.versionFile, {});
  UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage();
  AwaitMessage<UpdateEvents::WillUpdate>();
  UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
  // The second event must not start a second download, so stage 20 appears once below. Stage 22
  // appears twice because the version step was retried.
  UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
  Await(operation->Completion());
  // An event that arrives after completion must add no stage.
  UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
  EXPECT_TRUE(operation->succeeded());
  EXPECT_EQ(stages, Texts({17, 22, 22, 21, 19, 20, 18, 23}));
}

TEST_F(Patching, AnAbortFromInsideAnyStageReportIsTheLastThingThatHappens) {
  // The ids are in the order in which the stages occur. Stages 20 and 18 need something to
  // download, so no earlier pass may get as far as finishing the download.
  for (const int stage : {17, 22, 21, 19, 20, 18}) {
    SCOPED_TRACE(stage);
    GameBase::Event::UpdateEventGroup listening;
    listening.Add<Stage>([&](const IUpdateEvent& message) {
      // The operation is looked up when the report arrives, so this reaches the one created below.
      if (dynamic_cast<const Stage&>(message).Tips == Tip::DefaultStr(stage)) operation->Abort();
    });
    Create(true);
    RunToEnd();
    Step(20);
    EXPECT_EQ(stages.back(), Tip::DefaultStr(stage));
  }
}

TEST_F(Patching, ADownloadWithoutADownloaderGivesUpAfterFiveSecondsOfGameTime) {
  std::vector<std::string> failures;
  GameBase::Event::UpdateEventGroup listening;
  listening.Add<UpdateEvents::DownloadFailed>([&](const IUpdateEvent& message) {
    const auto& failure = dynamic_cast<const UpdateEvents::DownloadFailed&>(message);
    failures.push_back(failure.FileName + "|" + failure.Error);
  });
  server.On(files.versionFile, {{.status = 500}});
  Create(false);
  operation->Start();
  AwaitMessage<UpdateEvents::VersionUpdateFailed>();

  // The version step failed, so there is no downloader yet. Forty frames of 250 ms are ten real
  // seconds, but at time scale 0 none of them count. Then 19 frames make 4.75 s without a failure,
  // and one more reaches the 5 s.
  engine::Time::setTimeScale(0);
  UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
  Step(40, 250ms);
  engine::Time::setTimeScale(1);
  Step(19, 250ms);
  EXPECT_THAT(failures, testing::IsEmpty());
  Step(1, 250ms);
  EXPECT_THAT(failures, testing::ElementsAre("|Downloader is null."));
  EXPECT_THAT(console.errors(), testing::Contains("资源下载失败"));
}

}  // namespace
