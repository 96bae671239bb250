#pragma once

#include <optional>
#include <string>

#include "platform/engine/object.h"
#include "platform/ui/button.h"

namespace player {

// What somebody who looked at the updater window would see at this moment.
struct UpdaterView {
  struct Choice {
    // Null when the box does not show this button.
    engine::Ref<ui::Button> button;
    std::string label;

    bool operator==(const Choice&) const = default;
  };

  struct Box {
    std::string title;
    std::string content;
    Choice ok;
    Choice cancel;

    bool operator==(const Box&) const = default;
  };

  std::string tip;
  float progress = 0;
  // The one on top.
  std::optional<Box> box;

  // Empty while there is no window.
  [[nodiscard]] static UpdaterView Of(const engine::Ref<engine::Component>& window);
};

}  // namespace player
