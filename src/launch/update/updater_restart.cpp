/*
 * Ends the client so that it starts again: on Android through its own launch intent, on a PC
 * through the store that started it. The store's name is taken from the command line once and kept
 * in _launchPlatform, and OnPCRestart picks the relaunch by it. The Steam, WeGame and TapTap ways
 * go through QuitAfter, which asks for the relaunch and then quits; an unknown store means a plain
 * quit.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/settings/cache_util.h"
#include "launch/update/tavrin_game.h"
#include "launch/update/updater.h"
#include "platform/core/text.h"
#include "platform/core/type_builder.h"
#include "platform/engine/console.h"
#include "platform/engine/programs.h"
#include "platform/engine/settings.h"
#include "platform/java/vm.h"

namespace FrameWork {
namespace {

using engine::Application;
using engine::Settings;

// Android's FLAG_ACTIVITY_NEW_TASK (0x10000000) and FLAG_ACTIVITY_CLEAR_TASK (0x8000) together.
// The second works only along with the first, and removes the old activities from the task.
constexpr int kNewTaskAndClearTask = 0x10008000;

// The value of the first "platform = value", in any case and also at the end of a longer word.
std::string_view PlatformArgument(std::string_view commandLine) {
  constexpr std::string_view kWord = "platform";
  // Only the search uses the lower-case copy. The value is cut from the original at the same
  // offset, and so keeps its case.
  const std::string lower = core::ToLower(commandLine);
  for (std::size_t at = lower.find(kWord); at != std::string::npos;
       at = lower.find(kWord, at + 1)) {
    std::string_view rest = core::Trim(commandLine.substr(at + kWord.size()));
    // In "-platformer platform=steam" the first hit is followed by "er", so the search goes on to
    // the second.
    if (!rest.starts_with('=')) continue;
    rest = core::Trim(rest.substr(1));
    const std::string_view value = rest.substr(0, rest.find_first_of(" \t\n\v\f\r&,;"));
    if (value.empty()) continue;
    // For `-Platform = "Steam" -x` the value is cut at the space, and Steam is returned without
    // its quotes.
    const bool isQuoted = value.size() >= 2 && value.starts_with('"') && value.ends_with('"');
    return isQuoted ? value.substr(1, value.size() - 2) : value;
  }
  return {};
}

std::string InFolderOf(const char* variable, const char* tail) {
  const char* folder = std::getenv(variable);
  // An unset variable gives an empty path, which is not absolute and is therefore passed over by
  // StartFirstThatExists.
  return folder ? std::string(folder) + tail : "";
}

// A Windows path is relative on other systems, and would name a file in the current folder.
void StartFirstThatExists(std::initializer_list<std::string> programs,
                          std::vector<std::string> arguments) {
  const auto exists = [](const std::string& path) {
    return std::filesystem::path(path).is_absolute() && std::filesystem::exists(path);
  };
  const auto* found = std::ranges::find_if(programs, exists);
  // With none of the programs installed nothing is started, and QuitAfter still goes on to quit.
  if (found == programs.end()) return;
  // StartProgram takes the program as the first element, ahead of its arguments.
  arguments.insert(arguments.begin(), *found);
  engine::StartProgram(std::move(arguments));
}

void QuitAfter(const core::Action<>& relaunch) {
  engine::Guarded(relaunch);
  Application::Quit();
}

}  // namespace

// The string is the name under which reflection finds the method, so renaming the function alone
// does not change it.
const core::Type& Updater::_type = core::Module::Application().Add(
    core::TypeBuilder<Updater>("FrameWork.Updater").Method("OnPCRestart", &Updater::OnPCRestart));

void Updater::Restart() {
  // Has to come first, because OnAndroidRestart kills the process and unsaved keys would be lost
  // with it.
  CacheUtil::Save();
  OnAndroidRestart();
}

void Updater::OnAndroidRestart() {
  if (Application::info().isEditor()) return;
  const java::Object activity = java::CurrentActivity();
  const auto intent =
      activity.Call<java::Object>("getPackageManager")
          .Call<java::Object>("getLaunchIntentForPackage", java::String(Application::identifier()));
  intent.Call("setFlags", kNewTaskAndClearTask);
  // The new start is requested while this activity still exists; finishing it and killing the
  // process come after.
  activity.Call("startActivity", intent);
  activity.Call("finish");
  const java::Object process = java::FindClass("android.os.Process");
  process.Call("killProcess", process.Call<std::int32_t>("myPid"));
}

void Updater::InitializeLaunchPlatform() {
  // Stays empty on a mobile platform, and a name that has been read is not read again.
  if (Application::info().isMobilePlatform() || _launchPlatform) return;
  const std::string commandLine = core::Join(Application::info().commandLine, " ");
  // The view points into commandLine, and the assignment below copies it into a string of its own.
  const std::string_view value = PlatformArgument(commandLine);
  _launchPlatform = value.empty() ? "unknown" : value;
}

void Updater::OnPCRestart() {
  // Does nothing if Init has read the name already, but a relaunch may also come without an update
  // run.
  InitializeLaunchPlatform();
  const std::string platform = core::ToLower(_launchPlatform.value_or("unknown"));
  const auto id = [](const char* key) {
    return static_cast<std::uint32_t>(Settings::GetInteger(key, 0));
  };
  if (platform == "steam") return RestartGameWithSteam(id("steamAppId"));
  if (platform == "wegame") return RestartGameWithWeGame(id("weGameId"));
  if (platform == "taptap") return RestartGameWithTapTap();
  if (platform == "ny") return RestartGameWithLauncher();
  Application::Quit();
}

void Updater::RestartGameWithSteam(std::uint32_t appId) {
  QuitAfter([appId] {
    // If opening the Steam URL throws, the program itself is started from one of its two usual
    // folders.
    try {
      Application::urlOpener(core::Format("steam://rungameid/{0}", appId));
    } catch (const std::exception&) {
      StartFirstThatExists(
          {R"(C:\Program Files (x86)\Steam\Steam.exe)", R"(C:\Program Files\Steam\Steam.exe)"},
          {"-applaunch", std::to_string(appId)});
    }
  });
}

void Updater::RestartGameWithWeGame(std::uint32_t gameId) {
  QuitAfter([gameId] {
    const char* program = R"(\Tencent\WeGame\WeGame.exe)";
    // The environment variables cover a system on another drive: with ProgramFiles at D:\Program
    // Files the last entry is D:\Program Files\Tencent\WeGame\WeGame.exe.
    StartFirstThatExists(
        {R"(C:\Program Files (x86)\Tencent\WeGame\WeGame.exe)",
         R"(C:\Program Files\Tencent\WeGame\WeGame.exe)", InFolderOf("ProgramFiles(x86)", program),
         InFolderOf("ProgramFiles", program)},
        {std::to_string(gameId)});
  });
}

void Updater::RestartGameWithTapTap() {
  QuitAfter([] {
    Application::urlOpener(
        "taptap://" + Settings::GetString("tapTapHost", "store.example.invalid") +
        "/app?client_id=" + Settings::GetString("tapTapClientId", "000000000000000000") +
        "&platform=pc&auto_launch=true");
  });
}

// Needs no QuitAfter, since the function called quits by itself.
void Updater::RestartGameWithLauncher() { TavrinGame::RestartGameWithLauncher(); }

}  // namespace FrameWork
