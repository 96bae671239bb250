#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/format.h"
#include "support/build_folder.h"
#include "support/player_fixture.h"

namespace {

namespace fs = std::filesystem;

// The update over a real TCP line between two network namespaces, as narrow as a poor mobile
// network, with nginx in its own defaults as the host. Only root can make such a line.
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
    // A line of its own, which no other run of the tests has up.
    for (int i = 0; i < 99 && !isUp; ++i) {
      line = std::to_string(1 + (getpid() + i) % 99);
      isUp = Shape("up", {"32kbit", "32kbit", "100", "0"}).exitCode == 0;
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

  // Release 2's code, and sixteen levels of 12 kB that release 1 lacks: about 370 kB in 22 files.
  void PublishASmallRelease(const fs::path& site) const {
    const fs::path assets = folder / "assets";
    const fs::path resources = assets / "Assets/RawResources";
    fs::create_directories(resources / "Levels");
    fs::copy(sample / "assets-2/Assets/RawResources/HotFix", resources / "HotFix");
    for (int level = 1; level <= 16; ++level) {
      std::string text;
      for (int tile = 0; text.size() < 12'000; ++tile) {
        text += core::Format("small level {0}, tile {1}\n", level, tile);
      }
      WriteText(resources / "Levels" / core::Format("small-{0}.txt", level), text);
    }
    const PlayerFixture::Run packed =
        Run({binaries / "keel-pack", "package", "--assets", assets, "--version", "2", "--key",
             sample / "signing.key", "--out", site / kDistribution});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
  }

  // What nginx served of the bundles, and what the bundles that it served hold.
  [[nodiscard]] std::pair<std::uint64_t, std::uint64_t> ServedBytes(const fs::path& site) const {
    const std::string logFile = Shape("log").output;
    std::ifstream log(logFile.substr(0, logFile.find('\n')));
    std::uint64_t served = 0;
    std::set<std::string> files;
    for (std::string entry; std::getline(log, entry);) {
      const std::size_t name = entry.find(std::string(kDistribution) + '/');
      if (name == std::string::npos || entry.find(".rawfile") == std::string::npos) continue;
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

  std::string line;
  std::string hostUrl;
  bool isUp = false;
};

// Ten connections would divide the line into shares so thin that some get nothing for a minute,
// and nginx or the download's own time-out gives up on them. The download keeps to as many as the
// line feeds, so that no file needs a second attempt, and release 2 runs.
TEST_F(SlowLine, KeepsToTheConnectionsThatTheLineFeedsAndNeedsNoSecondAttempt) {
  const fs::path site = folder / "site";
  PublishASmallRelease(site);
  WriteText(site / "version.json", core::WriteJson({{"status", 0}, {"res_url", hostUrl}}));
  // nginx's workers are not root.
  fs::permissions(folder.path(), fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::add);
  ASSERT_EQ(Shape("serve", {site}).exitCode, 0);
  versionUrl = hostUrl + "/version.json";

  ChildProcess player({Script(), "exec", line, binaries / "keel-player", "--app", app, "--data",
                       data, "--version-url", versionUrl, "--headless", "--frames", "1",
                       "--timeout", "170"});
  const int exitCode = player.AwaitExit();
  EXPECT_EQ(exitCode, 0);
  EXPECT_THAT(player.output(), testing::HasSubstr(kRelease2));
  EXPECT_THAT(player.output(), Not(testing::HasSubstr("failed on attempt")));

  // Each connection that is closed costs what nginx had queued for it.
  const auto [served, needed] = ServedBytes(site);
  EXPECT_LE(served, needed * 5 / 4) << needed;
}

}  // namespace
