#pragma once

#include "platform/engine/component.h"

// The start scene's entry point: waking it starts the client.
class GameLauncher : public engine::Component {
 protected:
  void Awake() override;
};
