/*
 * Checks EventManager, a static registry that finds listeners by name and holds each name to one
 * list of argument types. The fixture's listeners append letters to a string, which Heard empties
 * after its broadcast, so that each result covers one round. The tests go from order and removal
 * through errors and changes during a broadcast to Clear, which frees a name for other types.
 */
#include "foundation/events/event_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/format.h"
#include "support/allocations.h"
#include "support/console_capture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class NamedEvents : public testing::Test {
 protected:
  // The calls of one broadcast.
  std::string Heard(std::string_view name = "Event") {
    EventManager::Broadcast(name);
    return std::exchange(calls, "");
  }

  ConsoleCapture console;
  std::string calls;
  const core::Action<> a = [this] { calls += 'a'; };
  const core::Action<> b = [this] { calls += 'b'; };
};

TEST_F(NamedEvents, CallInOrderAndForgetTheLastRegistrationFirst) {
  for (const auto& listener : {a, b, a}) EventManager::Register("Event", listener);
  EXPECT_EQ(Heard(), "aba");
  EXPECT_EQ(Heard("event"), "");

  // Of a, b, a it is the last a that goes, which leaves "ab". The next two calls match nothing and
  // are ignored without a message.
  EventManager::UnRegister("Event", a);
  EventManager::UnRegister("Event", [] {});
  EventManager::UnRegister("Unknown", a);
  EXPECT_EQ(AllocationsDuring([] { EventManager::Broadcast("Event"); }), 0u);
  EXPECT_EQ(calls, "ab");
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(NamedEvents, AChainIsRemovedOnlyWhereItOccursWhole) {
  core::Event<> chain;
  chain += a;
  chain += b;
  EventManager::Register("Event", chain);
  for (const auto& listener : {b, a}) EventManager::Register("Event", listener);
  EXPECT_EQ(Heard(), "abba");
  // The list is a, b, b, a, and the chain matches its first two. The second call finds only b, a,
  // which holds both listeners but in the wrong order, so nothing more is removed.
  EventManager::UnRegister("Event", chain);
  EventManager::UnRegister("Event", chain);
  EXPECT_EQ(Heard(), "ba");
}

TEST_F(NamedEvents, EveryListenerGetsItsOwnArguments) {
  const auto listener = [this](int count, std::string item, bool rare, float weight) {
    // Moves from its item, so the second listener would print an empty name if the two shared one
    // string.
    calls += core::Format("[{0} {1} {2} {3}]", count, std::move(item), rare, weight);
  };
  EventManager::Register<int, std::string, bool, float>("Item", listener);
  EventManager::Register<int, std::string, bool, float>("Item", listener);
  EventManager::Broadcast<int, std::string, bool, float>("Item", 3, "Arrow", true, 0.5f);
  EXPECT_EQ(calls, "[3 Arrow True 0.5][3 Arrow True 0.5]");
}

TEST_F(NamedEvents, AnErrorIsLoggedAndEndsTheBroadcast) {
  EventManager::Register("Event", a);
  // The throw keeps b from being called, and it is logged instead of reaching the caller of
  // Broadcast.
  EventManager::Register("Event", [] { throw core::Error("broken"); });
  EventManager::Register("Event", b);
  EXPECT_EQ(Heard(), "a");
  EXPECT_THAT(console.exceptions(), ElementsAre(HasSubstr("broken")));
}

TEST_F(NamedEvents, ChangesDuringABroadcastWaitForTheNext) {
  // Empties the registry and registers b in the middle of a round. That round still goes on to a,
  // from the listeners it began with; the next one has only b.
  EventManager::Register("Event", [this] {
    EventManager::Clear();
    EventManager::Register("Event", b);
  });
  EventManager::Register("Event", a);
  EXPECT_EQ(Heard(), "a");
  EXPECT_EQ(Heard(), "b");
}

TEST_F(NamedEvents, ANameKeepsItsArgumentTypesUntilClear) {
  const core::Action<int> counter = [this](int) { calls += 'n'; };
  // Ties "Event" to int. A broadcast with another type, or without a name, is logged and calls
  // nobody, whereas Register and UnRegister throw for the same mistakes.
  EventManager::Register<int>("Event", counter);
  EventManager::Broadcast<std::string>("Event", "text");
  EventManager::Broadcast(std::nullopt);
  EXPECT_EQ(calls, "");
  EXPECT_THAT(console.exceptions(), ElementsAre(HasSubstr("\"Event\""), HasSubstr("a name")));

  // Removing the last listener does not release the name: its type still counts in the two lines
  // below, even for a null listener.
  EventManager::UnRegister<int>("Event", counter);
  EXPECT_THROW(EventManager::Register("Event", a), core::InvalidCastError);
  EXPECT_THROW(EventManager::UnRegister<long>("Event", nullptr), core::InvalidCastError);
  EXPECT_THROW(EventManager::Register(std::nullopt, a), core::ArgumentNullError);

  EventManager::Clear();
  EventManager::Register("Event", a);
  EXPECT_EQ(Heard(), "a");
}

}  // namespace
