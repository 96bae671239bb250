#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "launch/packages/buildin_file_manifest.h"
#include "platform/packages/file_names.h"

struct StreamingAssetsDefine {
  // The folder of the shipped files, among the streaming assets.
  static constexpr std::string_view RootFolderName = packages::kPackagesFolder;
};

// An index of "BuildinFileManifest", built once in a process. Main thread only.
//
// Without that resource nothing counts as shipped. The same goes for a damaged one, with an error
// on the console. Of a file that is listed twice, the first entry holds.
class StreamingAssetsHelper {
 public:
  static void Init();

  [[nodiscard]] static bool FileExists(const std::string& packageName, const std::string& fileName,
                                       const std::string& fileCRC32);

 private:
  struct PackageQuery {
    static constexpr std::size_t kExpectedFiles = 1000;

    PackageQuery() : Elements(kExpectedFiles) {}

    std::unordered_map<std::string, BuildinFileManifest::Element> Elements;
  };

  static inline bool _isInit = false;
  static std::unordered_map<std::string, PackageQuery> _packages;
};
