#pragma once

namespace packages {

// Where a package's files come from.
enum class PlayMode {
  EditorSimulateMode = 0,  // a folder of loose assets
  OfflinePlayMode = 1,     // the bundles shipped with the application
  HostPlayMode = 2,        // those, and a resource host
  WebPlayMode = 3,
};

}  // namespace packages
