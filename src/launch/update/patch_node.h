#pragma once

#include <any>
#include <memory>
#include <string>

#include "launch/update/updater_state_machine.h"
#include "launch/version/res_update_state.h"
#include "platform/tasks/routine.h"

namespace packages {
class Package;
}

// A step of the patch operation. Its work is a routine, which ends when the node is left or
// stopped; so what is left over from one attempt cannot send anything into the next.
class PatchNode : public IUpdater {
 public:
  void OnCreate(UpdaterStateMachine& machine) override { _machine = &machine; }
  void OnEnter() override { _routines.Start(Work()); }
  void OnUpdate() override {}
  void OnExit() override { Stop(); }

  void Stop();

 protected:
  // Changing the state or reporting a failure must be the last thing that it does.
  virtual tasks::Routine Work() = 0;

  // False when a listener has stopped or left this node: its work must not begin then.
  bool ReportStage(int tipId, FrameWork::ResUpdateState state = FrameWork::ResUpdateState::None);

  // Throws InvalidCastError when the key is absent or holds something else.
  template <class T>
  [[nodiscard]] T Read(const std::string& key) const {
    const std::any value = _machine->GetBlackboardValue(key);
    if (const T* held = std::any_cast<T>(&value)) return *held;
    throw core::InvalidCastError("The blackboard's " + key + " is not of the expected type");
  }

  template <class T>
  [[nodiscard]] T ReadOr(const std::string& key, T fallback) const {
    const std::any value = _machine->GetBlackboardValue(key);
    const T* held = std::any_cast<T>(&value);
    return held ? *held : fallback;
  }

  // The one that the blackboard names. Null, and logged, when there is none.
  [[nodiscard]] std::shared_ptr<packages::Package> package() const;

  UpdaterStateMachine* _machine = nullptr;

 private:
  tasks::RoutineGroup _routines;
  int _stopCount = 0;
};
