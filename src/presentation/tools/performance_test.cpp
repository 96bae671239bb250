/*
 * Ties four buttons to a load test that clones UI objects, switches the clones on and off, and
 * destroys them. createdUI lists the clones and goRoot is their common parent, which stays when
 * they are deleted. Each action ends in CountGOs, so the two labels are refreshed after every
 * click.
 */
#include "presentation/tools/performance_test.h"

#include <utility>

#include "platform/core/format.h"

void PerformanceTest::Start() {
  for (const auto& [button, action] : {std::pair(createBtn, &PerformanceTest::CreateGO),
                                       std::pair(inactiveBtn, &PerformanceTest::InactiveGO),
                                       std::pair(activeBtn, &PerformanceTest::ActiveGO),
                                       std::pair(delBtn, &PerformanceTest::DelGO)}) {
    _clicks.push_back(button->onClick.Subscribe({this, action}));
  }
}

void PerformanceTest::CreateGO() {
  const auto root = engine::GameObject::Find("UIRoot")->transform()->Find("Root");
  // Made once, so that repeated clicks pile further copies under the same root.
  if (!goRoot) goRoot = engine::GameObject::Create("TestRoot", root)->transform();
  for (const auto& source : testUI) createdUI.push_back(source->Clone(goRoot));
  CountGOs();
}

void PerformanceTest::SetCopiesActive(bool active) {
  for (const auto& copy : createdUI) {
    // Empty entries are skipped, but stay in the list until DelGO.
    if (copy) copy->SetActive(active);
  }
  CountGOs();
}

void PerformanceTest::DelGO() {
  // The exchange empties the list before the first object is destroyed, so that it holds no
  // destroyed copies.
  for (const auto& copy : std::exchange(createdUI, {})) engine::Destroy(copy);
  CountGOs();
}

// The first label includes inactive objects and the second does not, so switching the copies off
// lowers just the second.
void PerformanceTest::CountGOs() {
  infoText1->text = Counts("All Total Number: {0} Component: {1}", true);
  infoText2->text = Counts("Valid Total Number: {0} Component: {1}", false);
}

std::string PerformanceTest::Counts(std::string_view format, bool includeInactive) const {
  // Before the first creation there is no root, and both labels become blank.
  if (!goRoot) return {};
  const engine::GameObject& root = *goRoot->gameObject();
  return core::Format(format,
                      root.GetComponentsInChildren<engine::Transform>(includeInactive).size(),
                      root.GetComponentsInChildren<engine::Component>(includeInactive).size());
}

// The source must be a PerformanceTest, as the cast is unchecked. createdUI and goRoot are not
// taken over here, so the source's clones stay its own.
void PerformanceTest::CopyFrom(const Component& source, const engine::CloneMap& copies) {
  const auto& other = static_cast<const PerformanceTest&>(source);
  createBtn = copies(other.createBtn);
  inactiveBtn = copies(other.inactiveBtn);
  activeBtn = copies(other.activeBtn);
  delBtn = copies(other.delBtn);
  infoText1 = copies(other.infoText1);
  infoText2 = copies(other.infoText2);
  for (const auto& object : other.testUI) testUI.push_back(copies(object));
}
