/*
 * Drives pointer, scroll and key input at a small tree of panels and compares the order in which
 * UIEventListener raises its events with the expected one. Record() subscribes handlers that
 * append a name to the shared list heard, and each check compares that list, mostly emptying it
 * for the next stretch of input. Hover and selection carry over from one input to the next, so the
 * order of the inputs within a test matters.
 */
#include "presentation/ui_events/ui_event_listener.h"

#include "support/ui_fixture.h"

namespace {

using testing::ElementsAre;

class Listener : public UiFixture {
 protected:
  template <class Event>
  void Record(Event& event, const Object& expected, std::string name) {
    // The name and the expected object are captured by value, because the handler runs long after
    // Record() has returned.
    event += [this, expected, name](const Object& go, const ui::BaseEventData&) {
      EXPECT_EQ(go, expected) << name;
      heard.push_back(name);
    };
  }

  const Object list = AddPanel(root, {0, 0}, {500, 500});
  // The element "Between" has no listener of its own, so an event that item passes on has to climb
  // past it to reach list.
  const Object item = AddPanel(ui::CreateElement("Between", list), {0, 0}, {200, 200});
  const engine::Ref<UIEventListener> listener = UIEventListener::GetListener(item);
  std::vector<std::string> heard;
};

TEST_F(Listener, ThereIsOneForEachObject) {
  EXPECT_EQ(UIEventListener::GetListener(item), listener);
  EXPECT_FALSE(UIEventListener::GetListener(nullptr));
}

TEST_F(Listener, RaisesAllSeventeenEventsButNoClickAtTheEndOfADrag) {
  using L = UIEventListener;
  // Every entry of such a list takes the type of its first pair, so an event of another type
  // cannot join it and needs the second loop.
  for (const auto& [event, name] : {std::pair(&L::onPointerEnter, "enter"),
                                    {&L::onPointerExit, "exit"},
                                    {&L::onPointerDown, "down"},
                                    {&L::onPointerUp, "up"},
                                    {&L::onPointerClick, "click"},
                                    {&L::onInitializePotentialDrag, "potential"},
                                    {&L::onBeginDrag, "begin"},
                                    {&L::onDrag, "drag"},
                                    {&L::onEndDrag, "end"},
                                    {&L::onDrop, "drop"}}) {
    Record(*listener.*event, item, name);
  }
  for (const auto& [event, name] : {std::pair(&L::onScroll, "scroll"),
                                    {&L::onUpdateSelected, "update"},
                                    {&L::onSelect, "select"},
                                    {&L::onDeselect, "deselect"},
                                    {&L::onMove, "move"},
                                    {&L::onSubmit, "submit"},
                                    {&L::onCancel, "cancel"}}) {
    Record(*listener.*event, item, name);
  }

  // Both ends lie inside item, which is 200 units wide, so item is also the target of the drop. No
  // click may follow the "up".
  Drag({50, 50}, {150, 50});
  EXPECT_THAT(std::exchange(heard, {}), ElementsAre("enter", "select", "down", "potential", "begin",
                                                    "drag", "up", "drop", "end"));
  Click(item);
  // This removes the click handler alone: the second click still raises "down", "potential" and
  // "up". Neither click raises "enter" or "select", since the drag has left item hovered and
  // selected.
  listener->OnRemoveAllClickEvent();
  Click(item);
  EXPECT_THAT(std::exchange(heard, {}),
              ElementsAre("down", "potential", "up", "click", "down", "potential", "up"));
  input->Scroll({0, 1});
  Step();
  input->Move({1, 0});
  input->Submit();
  input->Cancel();
  // A press far outside item ends both its hover and its selection, which gives "exit" and
  // "deselect".
  Drag({900, 900}, {900, 900});
  EXPECT_THAT(heard,
              ElementsAre("scroll", "update", "move", "submit", "cancel", "exit", "deselect"));
}

TEST_F(Listener, PassesOnOnlyTheDragsAndScrollsThatNobodyWants) {
  const auto above = UIEventListener::GetListener(list);
  Record(above->onBeginDrag, list, "list begin");
  Record(above->onDrag, list, "list drag");
  Record(above->onEndDrag, list, "list end");
  Record(above->onScroll, list, "list scroll");
  Record(above->onPointerDown, list, "list down");
  Drag({50, 50}, {150, 50});
  input->Scroll({0, 1});
  // No "list down" appears although list has a handler for it: a press stays with item even when
  // item has no handler.
  EXPECT_THAT(std::exchange(heard, {}),
              ElementsAre("list begin", "list drag", "list end", "list scroll"));

  // Each kind of event is decided by itself. With a handler for onDrag alone, item keeps the drag,
  // while the begin and the end still go up to list.
  Record(listener->onDrag, item, "item drag");
  Drag({50, 50}, {150, 50});
  EXPECT_THAT(heard, ElementsAre("list begin", "item drag", "list end"));

  // This listener has no listener above it, and passing a scroll on must end quietly there.
  Spawn<UIEventListener>()->OnScroll({});
}

}  // namespace
