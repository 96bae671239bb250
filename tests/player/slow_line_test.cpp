#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/format.h"
#include "support/build_folder.h"
#include "support/player_fixture.h"

namespace {

namespace fs = std::filesystem;

// The update over a real TCP line between two network namespaces, as narrow, long or unsteady as
// a poor mobile network, with nginx in its own defaults as the host. Only root can make such a
// line.
class SlowLine : public PlayerFixture {
 protected:
  void SetUp() override {
#ifdef KEEL_SANITIZED
    GTEST_SKIP() << "A sanitized build's code is megabytes, too much for the line's time limit";
#endif
    if (geteuid() != 0) GTEST_SKIP() << "Only root can make the network namespaces of a line";
    for (const char* tool : {"ip", "tc", "nft", "vde_switch", "wirefilter", "nginx"}) {
      if (Run({"sh", "-c", std::string("command -v ") + tool}).exitCode != 0) {
        GTEST_SKIP() << "The line needs " << tool << " (packages iproute2, nftables, vde2, "
                     << "nginx-light)";
      }
    }
  }

  // A line of its own, which no other run of the tests has up, with the shape that "up" takes.
  void BringUp(const std::vector<std::string>& shape) {
    for (int i = 0; i < 99 && !isUp; ++i) {
      line = std::to_string(1 + (getpid() + i) % 99);
      isUp = Shape("up", shape).exitCode == 0;
    }
    ASSERT_TRUE(isUp);
    hostUrl = "http://10.201." + line + ".1";
  }

  void TearDown() override {
    if (isUp) Shape("down");
  }

  static PlayerFixture::Run Run(std::vector<std::string> arguments) {
    ChildProcess process(std::move(arguments));
    const int exitCode = process.AwaitExit();
    return {exitCode, process.output()};
  }

  static fs::path Script() { return BuildFolder() / "tests/player/shaped-line"; }

  PlayerFixture::Run Shape(const std::string& command,
                           std::vector<std::string> arguments = {}) const {
    arguments.insert(arguments.begin(), {Script(), command, line});
    return Run(std::move(arguments));
  }

  // Release 2's code, and these files that release 1 lacks, by their paths under the resources,
  // on the line's host. The player asks that host for its version.
  void Publish(const std::map<std::string, std::string>& files) {
    const fs::path assets = folder / "assets";
    const fs::path resources = assets / "Assets/RawResources";
    fs::create_directories(resources);
    fs::copy(sample / "assets-2/Assets/RawResources/HotFix", resources / "HotFix");
    for (const auto& [path, text] : files) {
      fs::create_directories((resources / path).parent_path());
      WriteText(resources / path, text);
    }
    const PlayerFixture::Run packed =
        Run({binaries / "keel-pack", "package", "--assets", assets, "--version", "2", "--key",
             sample / "signing.key", "--out", site / kDistribution});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    WriteText(site / "version.json", core::WriteJson({{"status", 0}, {"res_url", hostUrl}}));
    // nginx's workers are not root.
    fs::permissions(folder.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    ASSERT_EQ(Shape("serve", {site}).exitCode, 0);
    versionUrl = hostUrl + "/version.json";
  }

  // Runs the player on the client's end until it ends, or for this many seconds.
  [[nodiscard]] PlayerFixture::Run PlayOnTheLine(int seconds) const {
    ChildProcess player({Script(), "exec", line, binaries / "keel-player", "--app", app, "--data",
                         data, "--version-url", versionUrl, "--headless", "--frames", "1",
                         "--timeout", std::to_string(seconds)});
    const int exitCode = player.AwaitExit();
    return {exitCode, player.output()};
  }

  // The player's run logs, which hold its notes too.
  [[nodiscard]] std::string RunLog() const {
    std::string text;
    for (const fs::path& file : fs::directory_iterator(data / "Logs")) {
      if (file.filename().string().starts_with("log-")) text += ReadText(file);
    }
    return text;
  }

  // The entries of nginx's access log for bundles.
  [[nodiscard]] std::vector<std::string> BundleRequests() const {
    const std::string logFile = Shape("log").output;
    std::ifstream log(logFile.substr(0, logFile.find('\n')));
    std::vector<std::string> entries;
    for (std::string entry; std::getline(log, entry);) {
      if (entry.find(std::string(kDistribution) + '/') != std::string::npos &&
          entry.find(".rawfile") != std::string::npos) {
        entries.push_back(entry);
      }
    }
    return entries;
  }

  // What nginx served of the bundles, and what the bundles that it served hold.
  [[nodiscard]] std::pair<std::uint64_t, std::uint64_t> ServedBytes() const {
    std::uint64_t served = 0;
    std::set<std::string> files;
    for (const std::string& entry : BundleRequests()) {
      const std::size_t name = entry.find(std::string(kDistribution) + '/');
      files.insert(entry.substr(name, entry.find(' ', name) - name));
      std::istringstream fields(entry.substr(entry.rfind('"') + 1));
      int status = 0;
      std::uint64_t bytes = 0;
      fields >> status >> bytes;
      served += bytes;
    }
    std::uint64_t needed = 0;
    for (const std::string& file : files) needed += fs::file_size(site / file);
    return {served, needed};
  }

  // The most connections that bundles were sent on within one second: each entry begins with the
  // time that it was logged and the client's port.
  [[nodiscard]] std::size_t MostConnectionsInASecond() const {
    std::vector<std::pair<double, std::string>> sent;
    for (const std::string& entry : BundleRequests()) {
      std::istringstream fields(entry);
      double time = 0;
      std::string port;
      fields >> time >> port;
      sent.emplace_back(time, port);
    }
    std::ranges::sort(sent);
    std::size_t most = 0;
    for (auto first = sent.begin(); first != sent.end(); ++first) {
      std::set<std::string> ports;
      for (auto next = first; next != sent.end() && next->first < first->first + 1; ++next)
        ports.insert(next->second);
      most = std::max(most, ports.size());
    }
    return most;
  }

  const fs::path site = folder / "site";
  std::string line;
  std::string hostUrl;
  bool isUp = false;
};

// Ten connections would divide the line into shares so thin that some get nothing for a minute,
// and nginx or the download's own time-out gives up on them. The download keeps to as many as the
// line feeds, so that no file needs a second attempt, and release 2 runs.
TEST_F(SlowLine, KeepsToTheConnectionsThatTheLineFeedsAndNeedsNoSecondAttempt) {
  BringUp({"32kbit", "32kbit", "100", "0"});
  // Sixteen levels of 12 kB: about 370 kB in 22 files.
  std::map<std::string, std::string> levels;
  for (int level = 1; level <= 16; ++level) {
    std::string& text = levels[core::Format("Levels/small-{0}.txt", level)];
    for (int tile = 0; text.size() < 12'000; ++tile) {
      text += core::Format("small level {0}, tile {1}\n", level, tile);
    }
  }
  Publish(levels);

  const PlayerFixture::Run run = PlayOnTheLine(170);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.output, testing::HasSubstr(kRelease2));
  EXPECT_THAT(run.output, Not(testing::HasSubstr("failed on attempt")));

  // Each connection that is closed costs what nginx had queued for it.
  const auto [served, needed] = ServedBytes();
  EXPECT_LE(served, needed * 5 / 4) << needed;
}

// Over a long round trip a short file comes slowly on any line, however wide: each connection
// waits for its answers, and more connections bring more. The download opens up to them. The short
// files come before the code, whose pace alone would show that the line has room.
TEST_F(SlowLine, OpensUpALongLineForManySmallFiles) {
  BringUp({"10mbit", "10mbit", "150", "0"});
  std::map<std::string, std::string> files;
  for (int i = 0; i < 150; ++i) {
    std::string& text = files[core::Format("Batch/{0}.txt", i)];
    while (text.size() < 1024) text += core::Format("small file {0}, line {1}\n", i, text.size());
  }
  Publish(files);

  const PlayerFixture::Run run = PlayOnTheLine(120);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.output, testing::HasSubstr(kRelease2));
  EXPECT_GE(MostConnectionsInASecond(), 8u);
}

// A phone that moves between cells, or from wifi to its mobile line, has every connection reset.
// Each attempt that a reset cuts has brought the file further, so a file that spans more resets
// than it has attempts comes all the same, and each is a note, not a failure.
TEST_F(SlowLine, FinishesAFileThroughResetsEveryFewSeconds) {
  BringUp({"750kbit", "250kbit", "150", "0"});
  std::string noise(1536 * 1024, '\0');
  std::uint32_t state = 7;
  for (char& byte : noise) {
    state = state * 1'103'515'245 + 12'345;
    byte = static_cast<char>(state >> 24);
  }
  Publish({{"Large/noise.bin", noise}});

  ChildProcess resets({"sh", "-c",
                       core::Format("while :; do sleep 3; {0} reset {1} on; sleep 1; "
                                    "{0} reset {1} off; done",
                                    Script().string(), line)});
  const PlayerFixture::Run run = PlayOnTheLine(150);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.output, testing::HasSubstr(kRelease2));
  EXPECT_THAT(RunLog(), testing::HasSubstr("noise.bin.rawfile was cut at byte"));
  // Each reset costs what the host had queued, but no file is sent again from its start.
  const auto [served, needed] = ServedBytes();
  EXPECT_LE(served, needed * 2) << needed;
}

}  // namespace
