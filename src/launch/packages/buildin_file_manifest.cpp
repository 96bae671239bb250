#include "launch/packages/buildin_file_manifest.h"

#include <nlohmann/json.hpp>

#include "platform/core/json.h"

BuildinFileManifest BuildinFileManifest::FromJson(std::string_view text) {
  const core::Json root = core::ParseJson(text);
  BuildinFileManifest manifest;
  try {
    for (const core::Json& file : root.at("BuildinFiles")) {
      Element& element = manifest.BuildinFiles.emplace_back();
      file.at("PackageName").get_to(element.PackageName);
      file.at("FileName").get_to(element.FileName);
      file.at("FileCRC32").get_to(element.FileCRC32);
    }
  } catch (const core::Json::exception& error) {
    throw core::JsonError(error.what());
  }
  return manifest;
}

std::string BuildinFileManifest::ToJson() const {
  core::Json files = core::Json::array();
  for (const Element& element : BuildinFiles) {
    files.push_back({{"PackageName", element.PackageName},
                     {"FileName", element.FileName},
                     {"FileCRC32", element.FileCRC32}});
  }
  return core::WriteJson({{"BuildinFiles", std::move(files)}});
}
