#include "launch/config/asset_config.h"

#include "foundation/state/resource_path.h"
#include "platform/core/format.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"

namespace FrameWork {

std::string AssetConfig::_bundlePath;

const std::string& AssetConfig::bundlePath() {
  if (_bundlePath.empty()) {
    _bundlePath = engine::Application::info().persistentDataPath.string().append(resPath);
    engine::Console::Log(core::Format("data path is {0}", _bundlePath));
  }
  return _bundlePath;
}

std::string AssetConfig::streamingAssetsPath() {
  return engine::Application::info().streamingAssetsPath().string();
}

std::string AssetConfig::resourcePath() { return ResourcePath(); }

}  // namespace FrameWork
