// Kills the player, or fills its disk, at points spread over a whole run. KEEL_FULL_SWEEP=1 in the
// environment takes 80 points of each run in place of 8.

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <set>

#include "support/build_folder.h"
#include "support/player_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShards = 4;

class Sweep : public PlayerFixture,
              public testing::WithParamInterface<std::tuple<std::string, std::string, int>> {
 protected:
  // The sweep's runs start from a copy of the folder kept here as "before", which holds release 1
  // for an update.
  void SetUp() override {
    if (_scenario == "FirstInstall") UseEmptyApp();
    if (_scenario == "Update") {
      server.On(".version", {{.body = "1"}});
      ASSERT_TRUE(Play().Has(kRelease1));
      server.On(".version", {});
    }
    core::CreateFolders(data);
    fs::rename(data, folder / "before");
    server.Intercept([this](const auto& request, auto& reply) {
      // The path is tested first, so only requests for this bundle use up the count.
      if (request.path.ends_with("otfix.dll.bytes.rawfile") && _badAnswers-- > 0)
        reply.fault = ScriptedServer::Fault::Corrupt;
    });
  }

  Run PlayWithFaultAt(long step) {
    fs::remove_all(data);
    fs::copy(folder / "before", data, fs::copy_options::recursive);
    _badAnswers = _scenario == "Repair" ? 4 : 0;
    const Run run = Play(_scenario == "Repair" ? "cancel" : "",
                         {"env", "LD_PRELOAD=" + (BuildFolder() / "lib/libfault_shim.so").string(),
                          "FAULT=" + _fault, "FAULT_AT=" + std::to_string(step)});
    // A run killed early leaves some over, which would spoil the start that has to recover.
    _badAnswers = 0;
    return run;
  }

  // What stands under a bundle's name.
  [[nodiscard]] std::set<std::string> CommittedBundles() const {
    std::set<std::string> names;
    for (const fs::path& file : fs::recursive_directory_iterator(data)) {
      const fs::path original = sample / "site" / kDistribution / file.filename();
      // A file that stands under its final name has to be complete, byte for byte. Those without
      // an original in the site cannot be compared and are passed over.
      if (file.extension() != ".rawfile" || !fs::exists(original)) continue;
      EXPECT_TRUE(ReadText(file) == ReadText(original)) << file;
      names.insert(file.filename());
    }
    return names;
  }

  const std::string _fault = std::get<0>(GetParam());
  const std::string _scenario = std::get<1>(GetParam());
  std::atomic<int> _badAnswers = 0;
};

TEST_P(Sweep, TheNextStartRunsRelease2WithoutFetchingAnythingTwice) {
  // A step far past the end lets the run finish unharmed, and its output then tells how many steps
  // there are to spread the points over.
  const Run whole = PlayWithFaultAt(1'000'000);
  ASSERT_TRUE(whole.Has(kRelease2)) << whole.output;
  const long steps = std::stol(whole.output.substr(whole.output.rfind("steps: ") + 7));

  const int points = std::getenv("KEEL_FULL_SWEEP") ? 80 : 8;
  int cutShort = 0;
  for (int point = std::get<2>(GetParam()); point < points; point += kShards) {
    // With 801 steps and 8 points, shard 1 takes points 1 and 5, which are steps 101 and 501.
    const long step = 1 + (steps - 1) * point / points;
    SCOPED_TRACE(testing::Message() << "step " << step << " of " << steps);
    const Run faulty = PlayWithFaultAt(step);
    // The player may end by itself with 0 to 3, or be killed, which gives 137.
    EXPECT_TRUE(faulty.exitCode <= 3 || faulty.exitCode == 128 + SIGKILL) << faulty.output;
    EXPECT_EQ(faulty.Has("sample game running"), faulty.Has(kRelease2)) << faulty.output;
    if (faulty.exitCode != 0) ++cutShort;

    // Taken before the next start adds its own bundles. The requests are then forgotten so that
    // only that start's fetches are compared.
    const std::set<std::string> committed = CommittedBundles();
    server.ForgetRequests();
    ExpectRelease2();
    for (const std::string& name : FetchedBundles()) EXPECT_FALSE(committed.contains(name)) << name;
  }
  // Had no fault struck, the loop would have proved nothing about recovery.
  EXPECT_GT(cutShort, 0);
  std::cout << _fault << ": " << cutShort << " of " << points / kShards << " runs were cut short\n";
}

INSTANTIATE_TEST_SUITE_P(Faults, Sweep,
                         testing::Combine(testing::Values("kill", "full"),
                                          testing::Values("FirstInstall", "Update", "Repair"),
                                          testing::Range(0, kShards)),
                         [](const auto& info) {
                           // Gives names such as killUpdate2.
                           return std::get<0>(info.param) + std::get<1>(info.param) +
                                  std::to_string(std::get<2>(info.param));
                         });

}  // namespace
