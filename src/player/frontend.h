#pragma once

namespace player {

// How the application meets its user. It lives from before the start scene until after shutdown.
class Frontend {
 public:
  virtual ~Frontend() = default;

  // Takes the user's input, and shows what the render step has not. Called between frames.
  virtual void Poll() = 0;
};

}  // namespace player
