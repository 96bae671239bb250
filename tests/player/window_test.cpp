#include <nlohmann/json.hpp>

#include <thread>

#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "support/player_fixture.h"

namespace {

using namespace std::chrono_literals;

// An X server of the test's own, whose screen is a file.
class VirtualDisplay {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  explicit VirtualDisplay(const std::filesystem::path& folder)
      : _screenFile(folder / "Xvfb_screen0"),
        _server({"sh", "-c", "exec \"$@\" 2>/dev/null", "sh", "Xvfb", "-displayfd", "1", "-noreset",
                 "-nolisten", "tcp", "-extension", "GLX", "-fbdir", folder, "-screen", "0",
                 core::Format("{0}x{1}x24", kWidth, kHeight)}) {
    if (!_server.AwaitOutput("\n")) throw std::runtime_error("Xvfb did not start");
  }

  // Lets the server remove its socket.
  ~VirtualDisplay() {
    _server.Signal(SIGTERM);
    _server.AwaitExit();
  }

  // The command line that runs a program on this display. It gets no graphics driver and no session
  // bus, whose libraries leak.
  [[nodiscard]] std::vector<std::string> With(std::vector<std::string> command) const {
    command.insert(command.begin(),
                   {"env", core::Format("DISPLAY=:{0}", core::Trim(_server.output())),
                    "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                    "SDL_FRAMEBUFFER_ACCELERATION=0", "DBUS_SESSION_BUS_ADDRESS=disabled:"});
    return command;
  }

  // Waits until a blue button is on the screen, and gives a point on it.
  [[nodiscard]] std::pair<int, int> AwaitBlueButton() const {
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (std::chrono::steady_clock::now() < deadline) {
      if (const auto point = FindBlueButton()) return *point;
      std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("No button appeared");
  }

 private:
  // A patch of one blue, too tall for the progress bar, whose surroundings are the dark panel.
  [[nodiscard]] std::optional<std::pair<int, int>> FindBlueButton() const {
    const core::Bytes file = core::ReadFile(_screenFile);
    // The file ends with the rows, of blue, green, red and padding bytes.
    const auto pixel = [&](int x, int y) {
      return core::ByteView(file).last(4UL * kWidth * kHeight).subspan(4UL * (y * kWidth + x), 3);
    };
    for (int y = 0; y < kHeight - 80; y += 8) {
      for (int x = 0; x < kWidth - 160; x += 8) {
        const core::ByteView color = pixel(x, y);
        if (color[0] > 160 && color[2] < 60 && std::ranges::equal(color, pixel(x + 160, y + 40)) &&
            pixel(x, y + 70)[0] < 80) {
          return std::pair(x + 80, y + 20);
        }
      }
    }
    return std::nullopt;
  }

  std::filesystem::path _screenFile;
  ChildProcess _server;
};

using PlayerWindow = PlayerFixture;

TEST_F(PlayerWindow, AClickOnRetryLeadsThroughTheUpdateToTheGame) {
  const VirtualDisplay display(folder / "");
  const int port = FreePort();
  ChildProcess player(
      display.With({binaries / "keel-player", "--app", app, "--data", data, "--frames", "5",
                    "--version-url", core::Format("http://127.0.0.1:{0}/version", port)}));
  const auto [x, y] = display.AwaitBlueButton();

  ScriptedServer versionServer(port);
  versionServer.On("/version", {VersionReply(core::Json::object())});
  ChildProcess mouse(
      display.With({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
  ASSERT_EQ(mouse.AwaitExit(), 0) << mouse.output();

  EXPECT_EQ(player.AwaitExit(), 0) << player.output();
  EXPECT_THAT(player.output(), testing::HasSubstr(kRelease2));
}

// With a time limit and without one. Each alert has a display of its own, so that the click
// cannot land before its window is there.
TEST_F(PlayerWindow, ShowsWhyTheApplicationCannotStartAndEndsWhenThatIsRead) {
  app = folder / "app";
  WriteText(app / "settings.json", "{}");
  for (const std::vector<std::string>& limit : {std::vector<std::string>{}, {"--timeout", "50"}}) {
    const VirtualDisplay display(folder / "");
    std::vector<std::string> command = {binaries / "keel-player", "--app", app, "--data", data};
    command.insert(command.end(), limit.begin(), limit.end());
    ChildProcess player(display.With(command));
    const auto [x, y] = display.AwaitBlueButton();
    ChildProcess mouse(
        display.With({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
    ASSERT_EQ(mouse.AwaitExit(), 0) << mouse.output();

    EXPECT_EQ(player.AwaitExit(), 1);
    EXPECT_EQ(player.output(), "keel-player: settings.json: packagePublicKey is missing\n");
  }
}

TEST_F(PlayerWindow, TheTimeLimitEndsAnAlertThatNobodyAnswers) {
  const VirtualDisplay display(folder / "");
  app = folder / "app";
  WriteText(app / "settings.json", "{}");
  ChildProcess player(
      display.With({binaries / "keel-player", "--app", app, "--data", data, "--timeout", "1"}));
  EXPECT_EQ(player.AwaitExit(), 1);
  EXPECT_EQ(player.output(),
            "keel-player: settings.json: packagePublicKey is missing\n"
            "keel-player: the time ran out\n");
}

}  // namespace
