#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "player/frontend.h"
#include "player/options.h"
#include "player/terminal.h"
#include "player/updater_view.h"

namespace player {

// The frontend without a window. It prints what the updater window shows and the addresses that
// would be opened, and presses the window's real buttons. docs/player.md has the lines.
class HeadlessMirror : public Frontend {
 public:
  // It uses up `answers` before it asks on the terminal, and calls `onUnanswered` with the reason
  // when a box can get no answer. The references must outlive it.
  HeadlessMirror(Terminal& terminal, std::deque<Answer>& answers,
                 core::Action<std::string_view> onUnanswered);
  ~HeadlessMirror() override;

  void Poll() override;

 private:
  void ShowProgress(const UpdaterView& view);
  void ShowBox(const UpdaterView::Box& box);
  void AnswerBox(const UpdaterView::Box& box);
  bool Press(const UpdaterView::Box& box, Answer answer);
  void Prompt(const UpdaterView::Box& box);
  void PrintUrl(const std::string& url);

  Terminal& _terminal;
  std::deque<Answer>& _answers;
  core::Action<std::string_view> _onUnanswered;

  engine::Ref<engine::Component> _window;
  UpdaterView _shown;
  // A box that is still there some frames after a press is asking again.
  int _framesToSettle = 0;
};

}  // namespace player
