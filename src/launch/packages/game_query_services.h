#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/packages/services.h"

// Tells the package manager which bundle files ship with the application: those that carry a
// built-in tag and are listed in "BuildinFileManifest". Main thread only.
class GameQueryServices final : public packages::IBuiltinQueryServices {
 public:
  // Whether a listed file must have the listed CRC too.
  static inline bool CompareFileCRC = false;
  // When this is empty, every bundle may be shipped.
  static inline std::vector<std::string> BuildinBundleTags = {"Core"};

  bool Query(const std::string& packageName, const std::string& bundleName,
             const std::string& fileName, const std::string& fileCRC,
             std::span<const std::string> tags) override;

  [[nodiscard]] static bool IsBuildinBundleTagMatched(std::span<const std::string> bundleTags);
  [[nodiscard]] static bool IsBuildinBundlePlatform() { return true; }
};
