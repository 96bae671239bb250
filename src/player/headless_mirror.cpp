#include "player/headless_mirror.h"

#include <cmath>

#include "foundation/state/engine_state.h"
#include "launch/window/game_updater_window.h"
#include "platform/core/format.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"

namespace player {
namespace {

constexpr int kBarWidth = 30;
constexpr int kFramesToSettle = 3;

int Percent(float progress) { return static_cast<int>(std::lround(progress * 100)); }

std::string Bar(float progress) {
  std::string cells(kBarWidth * Percent(progress) / 100, '#');
  cells.resize(kBarWidth, '-');
  return core::Format("[{0}] {1,3}%", cells, Percent(progress));
}

std::string Describe(Answer answer, const UpdaterView::Choice& choice) {
  return choice.button ? core::Format(" [{0}: {1}]", answer, choice.label) : std::string();
}

}  // namespace

HeadlessMirror::HeadlessMirror(Terminal& terminal, std::deque<Answer>& answers,
                               core::Action<std::string_view> onUnanswered)
    : _terminal(terminal), _answers(answers), _onUnanswered(std::move(onUnanswered)) {
  engine::Application::urlOpener = {this, &HeadlessMirror::PrintUrl};
}

HeadlessMirror::~HeadlessMirror() { engine::Application::urlOpener = nullptr; }

void HeadlessMirror::Poll() {
  // The search walks the whole scene, which is the game's once that has been launched.
  if (!_window && EngineState::gameState != EngineState::GameState::Initialized) {
    _window = engine::GameObject::FindComponent<GameUpdaterWindow>();
  }
  const UpdaterView view = UpdaterView::Of(_window);
  ShowProgress(view);

  if (_framesToSettle > 0) --_framesToSettle;
  if (_framesToSettle > 0) return;
  if (view.box && view.box != _shown.box) ShowBox(*view.box);
  _shown.box = view.box;
  if (view.box) AnswerBox(*view.box);
}

void HeadlessMirror::ShowProgress(const UpdaterView& view) {
  const bool hasNewTip = !view.tip.empty() && view.tip != _shown.tip;
  const bool hasMoved = Percent(view.progress) != Percent(_shown.progress);
  if (_terminal.canRedraw() && view.progress > 0 && view.progress < 1) {
    if (hasNewTip || hasMoved) _terminal.ShowStatus(Bar(view.progress) + ' ' + view.tip);
  } else {
    if (hasMoved && view.progress > 0) {
      _terminal.Print(_terminal.canRedraw()
                          ? Bar(view.progress)
                          : core::Format("progress: {0}%", Percent(view.progress)));
    }
    if (hasNewTip) _terminal.Print("tip: " + view.tip);
  }
  _shown.tip = view.tip;
  _shown.progress = view.progress;
}

void HeadlessMirror::ShowBox(const UpdaterView::Box& box) {
  const std::string heading = box.title.empty() || box.title == box.content ? "" : box.title + ": ";
  _terminal.Print("box: " + heading + box.content + Describe(Answer::Ok, box.ok) +
                  Describe(Answer::Cancel, box.cancel));
  if (_answers.empty() && _terminal.canAsk()) Prompt(box);
}

void HeadlessMirror::AnswerBox(const UpdaterView::Box& box) {
  if (!_answers.empty()) {
    const Answer answer = _answers.front();
    _answers.pop_front();
    if (!Press(box, answer)) _onUnanswered(core::Format("the box has no {0} button", answer));
  } else if (const std::optional<std::string> line = _terminal.ReadLine()) {
    const std::optional<Answer> answer = ParseAnswer(*line);
    if (!answer || !Press(box, *answer)) Prompt(box);
  } else if (!_terminal.canAsk()) {
    _onUnanswered("no answer for the box; give one with --answer");
  }
}

bool HeadlessMirror::Press(const UpdaterView::Box& box, Answer answer) {
  const engine::Ref<ui::Button> button = answer == Answer::Ok ? box.ok.button : box.cancel.button;
  if (!button) return false;
  _terminal.Print(core::Format("answer: {0}", answer));
  engine::Guarded([&] { button->Press(); });
  _shown.box.reset();
  _framesToSettle = kFramesToSettle;
  return true;
}

void HeadlessMirror::Prompt(const UpdaterView::Box& box) {
  _terminal.Print(box.cancel.button ? "Type ok or cancel, then Enter." : "Type ok, then Enter.");
}

void HeadlessMirror::PrintUrl(const std::string& url) { _terminal.Print("open: " + url); }

}  // namespace player
