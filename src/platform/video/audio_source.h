#pragma once

#include "platform/engine/component.h"

namespace video {

// An outlet that a video player can send its sound through. It is silent while it is disabled.
class AudioSource : public engine::Component {
 public:
  // From 0 to 1.
  float volume = 1;
};

}  // namespace video
