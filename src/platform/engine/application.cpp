/*
 * Keeps the process-wide facts about the running application: the description filled in by the
 * host, the identity read from the settings, and the request to quit. Quitting only raises a flag,
 * which the host polls at the end of a frame. An address has to pass a scheme check before it
 * reaches the replaceable opener.
 */
#include "platform/engine/application.h"

#include <array>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/engine/programs.h"
#include "platform/engine/settings.h"

namespace engine {
namespace {

bool quitRequested = false;

bool MayOpen(std::string_view url) {
  const std::string scheme = core::ToLower(core::SplitOnce(url, ':').first);
  // One letter before the colon is a drive.
  return scheme.size() > 1 && scheme.size() < url.size() && scheme != "file" && scheme[0] >= 'a' &&
         scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.") == std::string::npos;
}

void OpenWithDesktop(const std::string& url) { StartProgram({"xdg-open", url}); }

}  // namespace

std::string_view ToString(Platform platform) {
  constexpr std::array kNames = {"Linux",   "LinuxEditor", "Windows", "WindowsEditor",
                                 "Android", "IPhone",      "WebGL"};
  return kNames.at(static_cast<std::size_t>(platform));
}

bool ApplicationInfo::isEditor() const {
  return platform == Platform::LinuxEditor || platform == Platform::WindowsEditor;
}

bool ApplicationInfo::isMobilePlatform() const {
  return platform == Platform::Android || platform == Platform::IPhone;
}

std::filesystem::path ApplicationInfo::streamingAssetsPath() const {
  return dataPath / "StreamingAssets";
}

core::Action<const std::string&> Application::urlOpener = &OpenWithDesktop;

ApplicationInfo& Application::info() {
  static ApplicationInfo info;
  return info;
}

std::string Application::identifier() {
  return Settings::GetString("applicationId", "invalid.example.game");
}

std::string Application::version() { return Settings::GetString("applicationVersion", ""); }

void Application::Quit() { quitRequested = true; }

bool Application::isQuitting() { return quitRequested; }

void Application::OpenUrl(const std::string& url) {
  if (!MayOpen(url)) {
    Console::LogError(core::Format("Refused to open \"{0}\": it is not a remote address", url));
    return;
  }
  // An exception from the opener is logged here and does not reach the caller.
  Guarded([&] { urlOpener(url); });
}

}  // namespace engine
