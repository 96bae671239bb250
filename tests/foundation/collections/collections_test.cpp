/*
 * Checks PriorityAction, a list of listeners called by descending priority, and the flags and
 * masks kept in one integer. The listeners append letters to a string passed by reference, so a
 * single string shows who was called and in which order. The list is tested for order, duplicates,
 * changes made from inside a call and copies of arguments, the bits for the sign bit and for
 * positions out of range.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/collections/bit_flag.h"
#include "foundation/collections/bit_mask.h"
#include "foundation/collections/priority_action.h"
#include "support/allocations.h"
#include "support/console_capture.h"

namespace {

using List = PriorityAction<std::string&>;

template <char kLetter>
void Say(std::string& calls) {
  calls += kLetter;
}

// Invokes the list for the given band of priorities, or without one, and returns the letters.
// Invoke is expected to return false each time.
template <class... Band>
std::string Calls(List& list, Band... band) {
  std::string calls;
  EXPECT_FALSE(list.Invoke(calls, band...));
  return calls;
}

TEST(PriorityAction, CallsABandByDescendingPriorityWithoutAllocating) {
  List list;
  list += &Say<'a'>;
  list.Add(&Say<'b'>, 5);
  list.Add(&Say<'n'>, -1);
  list += &Say<'c'>;
  list.Add(&Say<'d'>, 5);
  // Equal priorities keep the order in which they were added, and += adds at 0. Without a band,
  // 'n' at -1 is left out; it takes a band that reaches below 0 to call it. Both ends of a band
  // belong to it, as 5 to 5 shows.
  EXPECT_EQ(Calls(list), "bdac");
  EXPECT_EQ(Calls(list, -10, 0), "acn");
  EXPECT_EQ(Calls(list, 5, 5), "bd");
  std::string calls;
  EXPECT_EQ(AllocationsDuring([&] { list.Invoke(calls); }), 0U);
}

TEST(PriorityAction, FindsDuplicatesByWhatTheyCall) {
  // Builds a new combination each time, so a duplicate can be found only by comparing the calls
  // inside it.
  const auto both = [] {
    List::Combined calls;
    calls += &Say<'x'>;
    calls += &Say<'y'>;
    return calls;
  };
  List list;
  list += &Say<'x'>;
  list += both();
  list.Add(&Say<'x'>, 9);
  list.Add(both(), 9);
  EXPECT_EQ(Calls(list), "xxy");
  // False turns the check for duplicates off, so x now stands alone at 9 and at 0. One -= removes
  // both of these but not the x inside the combination, which goes only when an equal combination
  // is removed.
  list.Add(&Say<'x'>, 9, false);
  EXPECT_EQ(Calls(list), "xxxy");
  list -= &Say<'x'>;
  EXPECT_EQ(Calls(list), "xy");
  list -= both();
  EXPECT_EQ(Calls(list), "");
}

TEST(PriorityAction, SurvivesWhateverAListenerDoes) {
  struct Case {
    std::function<void(std::unique_ptr<List>&, std::string&)> action;
    std::string first, second;
    std::size_t problems;
  };
  // Each row gives what the middle listener does when first called, the letters of that round and
  // of the next, and the number of problems logged. Removing, adding and clearing take effect in
  // the next round, so b is still heard. A throw, Destroy or a new list ends the round after a.
  // The nested Invoke gives "aab" rather than "aabb" and logs one problem.
  for (const Case& example : std::vector<Case>{
           {[](auto& list, auto&) { list -= &Say<'b'>, list += &Say<'c'>; }, "ab", "ac", 0},
           {[](auto& list, auto&) { list->Clear(); }, "ab", "", 0},
           {[](auto&, auto&) { throw core::Error("broken"); }, "a", "ab", 1},
           {[](auto& list, auto& calls) { list->Invoke(calls); }, "aab", "ab", 1},
           {[](auto& list, auto&) { list->Destroy(); }, "a", "", 0},
           {[](auto& list, auto&) { list = std::make_unique<List>(); }, "a", "", 0}}) {
    const ConsoleCapture console;
    std::unique_ptr<List> list;
    list -= &Say<'a'>;
    EXPECT_FALSE(list);
    // Adding through an empty pointer creates the list, while the removal above left it empty.
    list += &Say<'a'>;
    list += [&, isFirst = true](std::string& calls) mutable {
      // isFirst is cleared before the action runs, or the nested Invoke would recurse without end.
      if (std::exchange(isFirst, false)) example.action(list, calls);
    };
    list += &Say<'b'>;
    EXPECT_EQ(Calls(*list), example.first);
    EXPECT_EQ(Calls(*list), example.second);
    EXPECT_EQ(console.problems().size(), example.problems);
  }
}

TEST(PriorityAction, GivesEachListenerItsOwnCopyOfTwoArguments) {
  PriorityAction<std::string, int> list;
  std::string seen;
  for (int i = 0; i < 2; ++i) {
    // Moves from its text, yet the second listener must still find "x" in its own copy.
    list += [&](std::string text, int number) { seen += std::move(text) + std::to_string(number); };
  }
  list.Invoke("x", 7);
  EXPECT_EQ(seen, "x7x7");
}

TEST(Bits, ReachTheTopBitAndRefuseThoseBeyond) {
  FrameWork::BitFlag64 flags;
  flags.SetState(63, true);
  flags.SetState(32, true);
  EXPECT_FALSE(flags.GetState(0));
  flags.SetState(32, false);
  EXPECT_EQ(flags.flags(), INT64_MIN);

  GameBase::Utility::BitMask32 narrow = 1;
  narrow.Open(31);
  narrow.Reverse(0);
  // Of 1, bit 0 is reversed away and bit 31 stays, which is the sign bit alone. Below, all bits
  // but 63 give the largest value.
  EXPECT_EQ(narrow, INT32_MIN);
  GameBase::Utility::BitMask64 wide;
  wide.Inverse();
  wide.Close(63);
  EXPECT_EQ(wide, INT64_MAX);

  EXPECT_THROW(narrow.Open(32), core::ArgumentOutOfRangeError);
  for (const int bit : {-1, 64}) {
    EXPECT_THROW(flags.SetState(bit, true), core::ArgumentOutOfRangeError);
    EXPECT_THROW(wide.Reverse(bit), core::ArgumentOutOfRangeError);
  }
}

TEST(Bits, AnEnumerationNumbersItsFlags) {
  enum class State { Stunned = 0, Flying = 3, Beyond = 32 };
  FrameWork::BitFlag<State> states;
  // Flying is 3, so its flag is 1 << 3 = 8. WithState returns a changed copy and leaves states as
  // it was.
  EXPECT_EQ(states.WithState(State::Flying).flags(), 8);
  EXPECT_TRUE(states.IsDefault());
  states[State::Flying] = true;
  // Copies the flag's value, so Stunned stays set, as 1 << 0 = 1, when Flying is cleared next.
  states[State::Stunned] = states[State::Flying];
  states.SetInValid(State::Flying);
  EXPECT_EQ(states.flags(), 1);
  EXPECT_THROW(states.SetValid(State::Beyond), core::ArgumentOutOfRangeError);
}

}  // namespace
