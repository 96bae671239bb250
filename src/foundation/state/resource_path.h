#pragma once

#include <string>

#include "platform/engine/application.h"

// The folder of loose resources in the packaged data. AssetConfig::resourcePath forwards to this.
[[nodiscard]] inline std::string ResourcePath() {
  return engine::Application::info().dataPath.string() + "/RawResources";
}
