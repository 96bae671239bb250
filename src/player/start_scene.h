#pragma once

namespace player {

// Loads the scene that every application begins with: "UIRoot" and the launcher, whose waking
// starts the client.
void LoadStartScene();

}  // namespace player
