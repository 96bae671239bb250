#pragma once

#include <string>
#include <vector>

#include "platform/core/subscription.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

// A developer's tool that fills the interface with copies of some objects, and hides, shows and
// deletes them at the press of a button. Set its parts before its first frame. Main thread only.
class PerformanceTest : public engine::Component {
 public:
  engine::Ref<ui::Button> createBtn;
  engine::Ref<ui::Button> inactiveBtn;
  engine::Ref<ui::Button> activeBtn;
  engine::Ref<ui::Button> delBtn;
  // The counts of everything, and of what is active.
  engine::Ref<ui::Text> infoText1;
  engine::Ref<ui::Text> infoText2;
  // What CreateGO copies.
  std::vector<engine::Ref<engine::GameObject>> testUI;

  std::vector<engine::Ref<engine::GameObject>> createdUI;
  // "TestRoot" under "UIRoot/Root", the parent of the copies. The first CreateGO makes it.
  engine::Ref<engine::Transform> goRoot;

  void CreateGO();
  void InactiveGO() { SetCopiesActive(false); }
  void ActiveGO() { SetCopiesActive(true); }
  // The counts still include the copies, which go at the end of the frame.
  void DelGO();
  void CountGOs();

 protected:
  void Start() override;
  void OnDestroy() override { _clicks.clear(); }
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  void SetCopiesActive(bool active);
  [[nodiscard]] std::string Counts(std::string_view format, bool includeInactive) const;

  std::vector<core::Subscription> _clicks;
};
