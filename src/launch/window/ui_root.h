#pragma once

#include "platform/engine/game_object.h"

// Builds what a start scene needs for its interface: the canvas "UIRoot", with an event system and
// the children "Root" and "Camera". It is kept across scenes.
engine::Ref<engine::GameObject> CreateUIRoot();
