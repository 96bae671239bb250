#pragma once

#include "platform/engine/game_object.h"

namespace player {

// Adds "UIVideo" to the interface of a start scene that is being built. The splash picture, the
// streaming asset "Splash_Logo.png", covers everything while it is up; the opening video then loops
// behind the rest of the interface. Without a readable picture the video begins at once.
void CreateOpening(const engine::Ref<engine::GameObject>& uiRoot);

}  // namespace player
