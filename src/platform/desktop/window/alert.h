#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace desktop {

// A window of its own with the text and an OK button, which waits until the user presses the
// button, Return or Escape, or closes the window, or until `timeLimit` has passed. It needs no host
// and no settings, so it can say why the application cannot start. Returns false when the time ran
// out first. Throws IoError when the window cannot be shown or its events cannot be read.
[[nodiscard]] bool ShowAlert(const std::string& title, const std::string& text,
                             std::optional<std::chrono::milliseconds> timeLimit = std::nullopt);

}  // namespace desktop
