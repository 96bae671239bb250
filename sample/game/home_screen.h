#pragma once

namespace sample {

// Puts the game on the screen, under "UIRoot/Root": its release, the frame rate, and the buttons of
// the UI stress tool.
void ShowHomeScreen();

}  // namespace sample
