#pragma once

namespace player {

// Loads the scene that every application begins with: "UIRoot" and the launcher, whose waking
// starts the client. The opening is the splash and the video, which only a window has a use for.
void LoadStartScene(bool withOpening);

}  // namespace player
