#pragma once

#include <string>
#include <string_view>

namespace FrameWork {

// The names and folders of the game's assets. Main thread only.
class AssetConfig {
 public:
  static constexpr int AtlasMaxSize = 4096;
  static constexpr std::string_view assetPath = "RawResources";
  static constexpr bool EnableResUpdate = true;
  static constexpr std::string_view resPath = "/Android";
  static constexpr std::string_view resourceFolder = "RawResources";
  static constexpr std::string_view HotfixCodePath = "HotFix";
  static constexpr std::string_view CoreAssetTag = "Core";
  static constexpr std::string_view DefaultAssetPackage = "DefaultPackage";

  [[nodiscard]] static std::string_view assetBundleExtention() { return ".ab"; }

  // In the persistent data folder. The first read logs it.
  [[nodiscard]] static const std::string& bundlePath();

  // In the packaged data.
  [[nodiscard]] static std::string streamingAssetsPath();
  [[nodiscard]] static std::string resourcePath();

 private:
  static std::string _bundlePath;
};

}  // namespace FrameWork
