#pragma once

#include "player/frontend.h"
#include "player/terminal.h"

namespace player {

// The frontend without a window. It prints the addresses that would be opened.
class HeadlessMirror : public Frontend {
 public:
  explicit HeadlessMirror(Terminal& terminal);
  ~HeadlessMirror() override;

  void Poll() override {}

 private:
  void PrintUrl(const std::string& url);

  Terminal& _terminal;
};

}  // namespace player
