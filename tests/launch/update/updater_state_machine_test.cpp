/*
 * Drives the state machine with nodes that write down their own calls, to check the order of
 * enter, update and exit, and what it does with nodes and keys it does not know. Each node appends
 * a sign and its letter to the string whose address the machine holds as its owner.
 */
#include "launch/update/updater_state_machine.h"

#include "support/engine_fixture.h"

// Outside the unnamed namespace, for the sake of their names.
namespace nodes {

// Writes what happens to it into the text that owns the machine.
template <char Letter>
struct Recorder : IUpdater {
  void OnCreate(UpdaterStateMachine& owner) override { machine = &owner; }
  void OnEnter() override { Record('+'); }
  void OnUpdate() override { Record('*'); }
  void OnExit() override { Record('-'); }
  // any_cast needs the exact type, so the owner must be given as a std::string*; any other type
  // throws.
  void Record(char sign) { *std::any_cast<std::string*>(machine->Owner()) += {sign, Letter}; }

  UpdaterStateMachine* machine = nullptr;
};

struct First : Recorder<'a'> {};
struct Last : Recorder<'c'> {};
struct Passing : Recorder<'b'> {
  void OnEnter() override {
    // Recorded before the change, so that "+b" comes ahead of the "-b" which the nested change
    // causes.
    Recorder::OnEnter();
    machine->ChangeState<Last>();
  }
};

}  // namespace nodes

namespace {

using testing::ElementsAre;

class StateMachine : public EngineFixture {
 protected:
  std::string record;
  // Holds the address of record, which is declared first and therefore outlives it.
  UpdaterStateMachine machine{&record};
};

TEST_F(StateMachine, ANestedChangeIsCompleteWhenTheOuterOneReturns) {
  machine.AddNode<nodes::First>();
  machine.AddNode<nodes::Passing>();
  machine.AddNode<nodes::Last>();
  // No node runs yet, so this leaves no mark in the record.
  machine.Update();
  machine.Run<nodes::First>();
  EXPECT_EQ(machine.PreviousNode(), "nodes::First");
  machine.ChangeState("nodes::Passing");
  machine.Update();
  // Run gives "+a", the change "-a+b", the change nested in it "-b+c", and the last Update "*c".
  EXPECT_EQ(record, "+a-a+b-b+c*c");
  EXPECT_EQ(machine.PreviousNode(), "nodes::Passing");
  EXPECT_EQ(machine.CurrentNode(), "nodes::Last");
}

TEST_F(StateMachine, RefusesWhatItDoesNotKnow) {
  EXPECT_THROW(machine.AddNode(nullptr), core::ArgumentNullError);
  EXPECT_THROW(machine.Run<nodes::First>(), core::Error);
  machine.AddNode<nodes::First>();
  machine.AddNode<nodes::First>();
  machine.Run<nodes::First>();
  // An unknown node is logged here and the current one stays, whereas Run throws.
  machine.ChangeState<nodes::Last>();
  EXPECT_EQ(record, "+a");
  EXPECT_THAT(console.errors(), ElementsAre("State node already existed : nodes::First",
                                            "Can not found state node : nodes::Last"));

  machine.SetBlackboardValue("key", 1);
  // An empty value still counts as known: reading "key" gives no warning, while "Key" differs in
  // case and gives one.
  machine.SetBlackboardValue("key", {});
  EXPECT_FALSE(machine.GetBlackboardValue("key").has_value());
  EXPECT_FALSE(machine.GetBlackboardValue("Key").has_value());
  EXPECT_THAT(console.warnings(), ElementsAre("Not found blackboard value : Key"));
}

}  // namespace
