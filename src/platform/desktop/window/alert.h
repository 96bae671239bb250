#pragma once

#include <string>

namespace desktop {

// A window of its own with the text and an OK button, which waits until the user presses the
// button, Return or Escape, or closes the window. It needs no host and no settings, so it can say
// why the application cannot start. Throws IoError when the window cannot be shown.
void ShowAlert(const std::string& title, const std::string& text);

}  // namespace desktop
