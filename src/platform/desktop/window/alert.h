#pragma once

#include <string>

namespace desktop {

// Shows a box with the text and an OK button, on its own, and waits until the user closes it. It
// needs no window and no host, so it can say why the application cannot start. Throws IoError
// when the box cannot be shown.
void ShowAlert(const std::string& title, const std::string& text);

}  // namespace desktop
