#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace engine {

enum class Platform { Linux, LinuxEditor, Windows, WindowsEditor, Android, IPhone, WebGL };

[[nodiscard]] std::string_view ToString(Platform platform);

enum class Reachability { NotReachable, CarrierDataNetwork, LocalAreaNetwork };

// What the program that embeds the engine knows about the device and the installation.
struct ApplicationInfo {
  // The packaged data, which is never written: settings.json, Resources/ and StreamingAssets/.
  std::filesystem::path dataPath;
  // The one folder that the application writes to.
  std::filesystem::path persistentDataPath;

  Platform platform = Platform::Linux;
  // False in an editor outside play mode.
  bool isPlaying = true;
  Reachability reachability = Reachability::LocalAreaNetwork;
  // 0 stands for as many as the machine has.
  int processorCount = 0;
  // The program's path first.
  std::vector<std::string> commandLine;

  [[nodiscard]] bool isEditor() const;
  [[nodiscard]] bool isMobilePlatform() const;
  [[nodiscard]] std::filesystem::path streamingAssetsPath() const;
};

// The running application. Main thread only.
class Application {
 public:
  // Set by the host, with both folders made absolute. The embedding program keeps it up to date.
  [[nodiscard]] static ApplicationInfo& info();

  // The settings "applicationId" and "applicationVersion".
  [[nodiscard]] static std::string identifier();
  [[nodiscard]] static std::string version();

  // Frames per second that the frame loop should keep; -1 leaves it to the embedding program.
  static inline int targetFrameRate = -1;

  // Takes effect at the end of the frame.
  static void Quit();
  [[nodiscard]] static bool isQuitting();

  // Shows an address to the user. One without a scheme, or a "file:" one, is refused: addresses
  // come from servers. A failure is logged.
  static void OpenUrl(const std::string& url);

  // What OpenUrl calls; at first the desktop's own opener.
  static core::Action<const std::string&> urlOpener;
};

}  // namespace engine
