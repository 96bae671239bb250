/*
 * Checks ZentuEvents, a static bus that delivers messages by their exact type or by a number, and
 * the group that removes its listeners from the bus when it ends. Listeners append letters to the
 * fixture's string, so it shows who was called and in which order. Broadcast delivers at once,
 * whereas DelayMessage queues a message that arrives in a later step once Initalize has run.
 */
#include "foundation/events/zentu_events.h"

#include "foundation/events/update_event_group.h"
#include "platform/tasks/scheduler.h"
#include "support/allocations.h"
#include "support/engine_fixture.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

struct Note : IUpdateEvent {
  explicit Note(char letter = '.') : letter(letter) {}
  char letter;
};
struct DerivedNote : Note {};

class TypedBus : public EngineFixture {
 protected:
  // Appends its name to `heard`, and then does `more`.
  ZentuEvents::Listener Named(char name, const core::Action<>& more = nullptr) {
    return [this, name, more](const IUpdateEvent&) {
      heard += name;
      if (more) more();
    };
  }

  void Hear(const IUpdateEvent& message) { heard += dynamic_cast<const Note&>(message).letter; }
  static void Delay(char letter) { ZentuEvents::DelayMessage(std::make_shared<Note>(letter)); }

  std::string heard;
  const ZentuEvents::Listener hear = {this, &TypedBus::Hear};
};

TEST_F(TypedBus, CallsEachListenerOfTheExactTypeOnceNewestFirstWithoutAllocating) {
  ZentuEvents::Add<Note>(Named('a'));
  ZentuEvents::Add<Note>(hear);
  // Names the same type and listener as the line above, so hear is still called only once.
  // DerivedNote reaches nobody, and 7 has its own listeners, which gives n, a, 7.
  ZentuEvents::Add(typeid(Note), hear);
  ZentuEvents::Add(7, Named('7'));
  EXPECT_EQ(AllocationsDuring([] {
              ZentuEvents::Broadcast(Note('n'));
              ZentuEvents::Broadcast(DerivedNote());
              ZentuEvents::Broadcast(7, Note());
            }),
            0);
  EXPECT_EQ(heard, "na7");
}

TEST_F(TypedBus, AListenerMayChangeTheBusWhileItIsCalled) {
  const auto due = Named('x');
  ZentuEvents::Listener busy;
  // Captures busy by reference, because busy receives its value only after this lambda has been
  // made.
  busy = Named('b', [&] {
    ZentuEvents::Remove<Note>(busy);
    ZentuEvents::Remove<Note>(due);
    ZentuEvents::Add<Note>(Named('c', &ZentuEvents::ClearAll));
  });
  for (const auto& listener : {Named('a'), due, busy}) ZentuEvents::Add<Note>(listener);
  // The first round starts with the newest, b, which removes itself and x and adds c; x is no
  // longer called, c not yet, and a follows. The second calls c, whose ClearAll keeps a from being
  // called again. The third finds nobody.
  for (int round = 0; round < 3; ++round) ZentuEvents::Broadcast(Note());
  EXPECT_EQ(heard, "bac");
}

TEST_F(TypedBus, DelayedMessagesArriveInALaterFrameNewestFirst) {
  ZentuEvents::Initalize();
  EXPECT_THROW(ZentuEvents::Initalize(), core::Error);
  ZentuEvents::Add<Note>(hear);
  // Posted work runs during the first step, so the messages are queued within that frame and wait
  // for a later one.
  tasks::Post([] { std::ranges::for_each(std::string("123"), &Delay); });
  Step();
  EXPECT_EQ(heard, "");
  Step(2);
  EXPECT_EQ(heard, "321");
}

TEST_F(TypedBus, AFailingDeliveryStaysQueuedUntilTheBusIsDestroyed) {
  ZentuEvents::Initalize();
  int failures = 2;
  ZentuEvents::Add<Note>([&](const IUpdateEvent&) {
    if (failures-- > 0) throw core::Error("refused");
    ZentuEvents::Destroy();
    ZentuEvents::Add<Note>(hear);
  });
  ZentuEvents::Add<Note>(hear);
  Delay('1');
  Delay('2');
  // Message 2 is the newest, and hear, added last, notes it before the other listener throws. Two
  // refusals and a third, accepted delivery give "222". Destroy then drops message 1, which does
  // not arrive although hear is added again.
  Step(5);
  EXPECT_EQ(heard, "222");
  EXPECT_EQ(console.exceptions().size(), 2);
  EXPECT_FALSE(engine::GameObject::Find("[ZentuEvents]"));
}

TEST_F(TypedBus, AGroupTakesItsListenersWithIt) {
  ZentuEvents::Add<Note>(Named('a'));
  {
    GameBase::Event::UpdateEventGroup group;
    group.Add<Note>(hear);
    group.Add<Note>(hear);
    ZentuEvents::Broadcast(Note('n'));
  }
  // The group has ended and taken hear with it, so this round adds only a to the "na" of the
  // first.
  ZentuEvents::Broadcast(Note('n'));
  EXPECT_EQ(heard, "naa");
  EXPECT_THAT(console.warnings(), ElementsAre(HasSubstr("Event listener is exist : ")));
}

}  // namespace
