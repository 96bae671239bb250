#include "player/headless_mirror.h"

#include "platform/engine/application.h"

namespace player {

HeadlessMirror::HeadlessMirror(Terminal& terminal) : _terminal(terminal) {
  engine::Application::urlOpener = {this, &HeadlessMirror::PrintUrl};
}

HeadlessMirror::~HeadlessMirror() { engine::Application::urlOpener = nullptr; }

void HeadlessMirror::PrintUrl(const std::string& url) { _terminal.Print("open: " + url); }

}  // namespace player
