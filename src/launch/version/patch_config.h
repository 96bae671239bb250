#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "launch/version/patch_info.h"
#include "launch/version/tip_config.h"
#include "platform/packages/play_mode.h"

// What the launch flow knows about versions and resource hosts. Main thread only.
class PatchConfig {
 public:
  static constexpr int MainVersion = 2;
  static constexpr int PatchVersion = 16;
  static constexpr std::string_view serverTag = "vob_publish";
  static constexpr std::string_view AppResPath = "vob_publish/distribution";
  // Only declared: the play mode in force is LaunchConfig's.
  static constexpr packages::PlayMode RuntimeMode = packages::PlayMode::OfflinePlayMode;

  // The setting of this name: the version server's endpoints, joined by "|".
  [[nodiscard]] static std::string patchServerUrl();
  [[nodiscard]] static std::string appVersion();
  [[nodiscard]] static std::string patchConfigPath();

  // The base address of the resource host in use; at first the setting of this name.
  [[nodiscard]] static std::string hostServerIP();
  static void SetResHost(std::string host) { _hostServerIP = std::move(host); }

  // The last reply that admitted the client; null before it.
  [[nodiscard]] static std::shared_ptr<const PatchInfo> patchInfo() { return _patchInfo; }
  static void UpdatePatchInfo(std::shared_ptr<const PatchInfo> info) {
    _patchInfo = std::move(info);
  }

  // Null except between LoadConfigs, which stores it inside the call, and UnloadConfigs.
  [[nodiscard]] static std::shared_ptr<Patch::Config::TipConfig> runtimeConfigs() {
    return _runtimeConfigs;
  }
  static tasks::Task<> LoadConfigs();
  static void UnloadConfigs();

  // A text of `runtimeConfigs`, or the empty text while there is none.
  [[nodiscard]] static std::string Tip(int id);

 private:
  static inline std::optional<std::string> _hostServerIP;
  static inline std::shared_ptr<const PatchInfo> _patchInfo;
  static inline std::shared_ptr<Patch::Config::TipConfig> _runtimeConfigs;
};
