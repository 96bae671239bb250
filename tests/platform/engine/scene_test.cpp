/*
 * Checks the life of game objects and components: waking, updating, pausing, destroying, loading,
 * cloning, finding, reparenting and messages. Probes append their callbacks to one shared string,
 * which TakeCalls returns and empties, so an expectation covers the calls since the last take.
 * Steps of the host drive the frames, and a probe's hook lets a test act in the middle of a
 * callback.
 */
#include "platform/engine/scene.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>

#include <thread>

#include "platform/core/type_builder.h"
#include "platform/engine/messages.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using testing::ElementsAre;

std::string calls;

// Writes each callback to `calls`, and runs `on` with its name.
class Probe : public engine::Component {
 public:
  void Hear(const std::string& text) { Note("heard(" + text + ")"); }

  std::string label;
  Ref<GameObject> partner;
  std::function<void(const std::string&)> on;

 protected:
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Note("quit"); }
  void OnDestroy() override { Note("destroy"); }

  // The label is copied as it is, while the partner goes through the map, which turns a reference
  // to a part of the source into one to the same part of the clone. The hook is not copied.
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override {
    label = static_cast<const Probe&>(source).label;
    partner = copies(static_cast<const Probe&>(source).partner);
  }

 private:
  void Note(const std::string& callback) {
    // Noted before the hook runs, so the entry is there even if the hook throws or destroys the
    // probe.
    calls += label + callback + ' ';
    if (on) on(callback);
  }
};

// Registration lets the engine add a Probe by its type and call Hear by name.
const core::Type& kProbe = core::Module::Application().Add(
    core::TypeBuilder<Probe, engine::Component>("Probe").Method("Hear", &Probe::Hear));

std::string TakeCalls() { return std::exchange(calls, {}); }

Ref<GameObject> Child(const Ref<GameObject>& parent, std::string name) {
  // The parent is given at creation, so a child of an inactive parent is inactive before it gets a
  // component.
  return GameObject::Create(std::move(name), parent->transform());
}

using Scene = EngineFixture;

TEST_F(Scene, TakesAComponentThroughItsLife) {
  const auto probe = Spawn<Probe>();
  EXPECT_EQ(TakeCalls(), "awake enable ");
  Step(2);
  EXPECT_EQ(TakeCalls(), "start update late update late ");

  probe->gameObject()->SetActive(false);
  EXPECT_EQ(TakeCalls(), "disable ");
  Step();
  probe->gameObject()->SetActive(true);
  host.SetPaused(true);
  host.SetPaused(true);
  engine::Destroy(probe);
  // Destroy waits for the end of the frame, so the probe still gets its update and late update in
  // the next step. The repeated SetPaused(true) gives one "pause", and "start" does not come again
  // after reactivation.
  EXPECT_TRUE(probe);
  Step();
  EXPECT_EQ(TakeCalls(), "enable pause update late disable destroy ");
  EXPECT_FALSE(probe);
  EXPECT_THROW((void)probe->enabled(), core::NullReferenceError);
}

TEST_F(Scene, NothingWakesUnderAnInactiveParent) {
  const auto parent = GameObject::Create("Parent");
  parent->SetActive(false);
  const auto sleeper = Child(parent, "Sleeper")->AddComponent<Probe>();
  Child(parent, "NeverWoken")->AddComponent<Probe>();
  Step();
  EXPECT_EQ(TakeCalls(), "");
  sleeper->transform()->SetParent(nullptr);
  // The second child never woke, so its destruction makes no calls, not even "destroy".
  engine::DestroyImmediate(parent);
  EXPECT_EQ(TakeCalls(), "awake enable ");
}

TEST_F(Scene, QuitsAtTheEndOfTheFrame) {
  Spawn<Probe>()->on = [](const std::string& callback) {
    if (callback == "update") engine::Application::Quit();
  };
  // The frame that asks to quit still finishes with "late"; the second step adds nothing.
  Step(2);
  EXPECT_EQ(TakeCalls(), "awake enable start update late quit disable destroy ");
  EXPECT_TRUE(host.isShutDown());
}

TEST_F(Scene, TheFrameGoesOnAfterAnExceptionOrADestructionInMidCall) {
  const auto thrower = Spawn<Probe>();
  const auto victim = Spawn<Probe>();
  Spawn<Probe>()->label = "c.";
  victim->label = "b.";
  Step();
  TakeCalls();
  thrower->on = [&](const std::string& callback) {
    if (callback != "update") return;
    // Destroys a probe whose update is still to come, then the one whose update is running.
    // Neither may be called again in this frame, and the third must go on as usual.
    engine::DestroyImmediate(victim->gameObject());
    engine::DestroyImmediate(thrower->gameObject());
    // An int is no std::exception and has no message, so it is reported as "unknown error".
    throw 42;
  };
  Step();
  EXPECT_EQ(TakeCalls(), "update b.disable b.destroy disable destroy c.update c.late ");
  EXPECT_THAT(console.exceptions(), ElementsAre("unknown error"));
}

TEST_F(Scene, ALoadKeepsMarkedRootsAndWakesTheNewObjectsTogether) {
  const auto kept = GameObject::Create("Kept");
  const auto dropped = GameObject::Create("Dropped");
  kept->KeepAcrossScenes();
  Step(5);
  // Outside a load, Spawn wakes a probe at once, before its label can be set. Here the calls carry
  // the labels, so waking waits until the whole function has run.
  engine::Scene::Load([] {
    Spawn<Probe>()->label = "a.";
    Spawn<Probe>()->label = "b.";
  });
  EXPECT_EQ(TakeCalls(), "a.awake a.enable b.awake b.enable ");
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(engine::Time::timeSinceSceneLoad(), 0);
}

TEST_F(Scene, FindingSeesActiveObjectsAndAChildLookupSeesAll) {
  const auto root = GameObject::Create("UIRoot");
  const auto hidden = Child(root, "Root");
  const auto leaf = Child(Child(root, "Root"), "Leaf");
  hidden->SetActive(false);
  // The first "Root" is inactive and is passed over, so the second is found. A path may start
  // below the top, but a leading slash ties it to a root object.
  EXPECT_EQ(GameObject::Find("UIRoot/Root"), leaf->transform()->parent()->gameObject());
  EXPECT_EQ(GameObject::Find("Root/Leaf"), leaf);
  EXPECT_FALSE(GameObject::Find("/Leaf"));
  EXPECT_EQ(root->transform()->Find("Root"), hidden->transform());
  // The first "Root" has no "Leaf", so the search must go on to the next child of that name.
  EXPECT_EQ(root->transform()->Find("Root/Leaf"), leaf->transform());

  hidden->transform()->SetAsLastSibling();
  EXPECT_EQ(hidden->transform()->GetSiblingIndex(), 1);
  // The leaf is below the root, so this would close a circle.
  EXPECT_THROW(root->transform()->SetParent(leaf->transform()), core::ArgumentError);
}

TEST_F(Scene, ACloneIsCompleteBeforeItWakesAndPointsAtItsOwnParts) {
  engine::Resources::AddTemplate("Box", [] {
    const auto probe = Spawn<Probe>("Box");
    probe->label = "box.";
    probe->partner = Child(probe->gameObject(), "Lid");
    return probe->gameObject();
  });
  const auto box = engine::Resources::Instantiate("Box");
  // The clone is placed under its own source and must still have one child, the lid, and not a
  // copy of itself.
  const auto clone = box->Clone(box->transform());
  EXPECT_EQ(TakeCalls(), "box.awake box.enable box.awake box.enable ");
  EXPECT_EQ(clone->transform()->childCount(), 1);
  EXPECT_EQ(clone->GetComponent<Probe>()->partner->transform(), clone->transform()->Find("Lid"));
  EXPECT_FALSE(engine::Resources::Instantiate("Crate"));
}

TEST_F(Scene, ReparentingCanKeepTheWorldPlacement) {
  const auto parent = GameObject::Create("Parent")->transform();
  parent->localPosition = {1, 0, 0};
  parent->localScale = core::Vector3(2);
  parent->localRotation = glm::angleAxis(1.5707964f, core::Vector3(0, 0, 1));
  const auto child = GameObject::Create("Child")->transform();
  child->localPosition = {1, 4, 0};
  child->SetParent(parent);
  // The world offset from the parent is (0, 4, 0). Turning it back by 90 degrees gives (4, 0, 0),
  // and dividing by the scale of 2 gives (2, 0, 0).
  EXPECT_LT(glm::distance(child->localPosition, {2, 0, 0}), 1e-5);
  EXPECT_LT(glm::distance(child->position(), {1, 4, 0}), 1e-5);
  EXPECT_EQ(child->worldScale(), core::Vector3(1));
}

TEST_F(Scene, AMessageFromAnotherThreadArrivesBeforeTheUpdates) {
  GameObject::Create("Receiver")->AddComponent(kProbe);
  // The thread is joined before the step, so both messages are already waiting when the frame
  // begins.
  std::jthread([] {
    engine::PostMessage("Receiver", "Hear", "hello");
    engine::PostMessage("Nobody", "Hear", "secret");
  }).join();
  Step();
  EXPECT_EQ(TakeCalls(), "awake enable heard(hello) start update late ");
  // The error names the message and the receiver but leaves out the text that was sent.
  EXPECT_THAT(console.errors(), ElementsAre("The message Hear to Nobody has no receiver"));
}

}  // namespace
