#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/event.h"
#include "platform/engine/game_object.h"

namespace engine {

// What is packaged with the application, by name. Main thread only.
class Resources {
 public:
  // The file of that name in the packaged data's Resources folder, if there is one. Throws IoError
  // when it cannot be read.
  [[nodiscard]] static std::optional<core::Bytes> Load(std::string_view name);

  // An object template is a function that builds the objects and returns their root. A later one
  // of the same name replaces the earlier.
  using Template = core::Delegate<Ref<GameObject>()>;
  static void AddTemplate(std::string name, Template build);

  // A new root object, complete before any of it wakes. Null when there is no such template.
  [[nodiscard]] static Ref<GameObject> Instantiate(std::string_view name);

  // An asset is freed with its last reference. This asks the caches, which listen to
  // `onUnloadUnused`, to give up the ones that only they hold.
  static void UnloadUnusedAssets();
  static inline core::Event<> onUnloadUnused;
};

}  // namespace engine
