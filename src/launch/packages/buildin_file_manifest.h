#pragma once

#include <string>
#include <string_view>
#include <vector>

// The bundle files that ship with the application. It is a packaged resource, written by keel-pack.
struct BuildinFileManifest {
  static constexpr std::string_view kResourceName = "BuildinFileManifest";

  struct Element {
    std::string PackageName;
    std::string FileName;
    std::string FileCRC32;
  };

  std::vector<Element> BuildinFiles;

  // Throws JsonError.
  [[nodiscard]] static BuildinFileManifest FromJson(std::string_view text);
  [[nodiscard]] std::string ToJson() const;
};
