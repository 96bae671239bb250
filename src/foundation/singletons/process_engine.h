#pragma once

#include "foundation/singletons/instance_mono.h"

// Holds the ids of this process and of the launcher that started it, for the game logic.
class ProcessEngine : public InstanceMono<ProcessEngine> {
 public:
  // 0 until the component has woken.
  [[nodiscard]] int CurProcessId() const { return _curProcessId; }

  [[nodiscard]] int LauncherProcessId() const { return _launcherProcessId; }
  void SetLauncherProcessId(int id) { _launcherProcessId = id; }

  // Only the game logic reads it.
  float _checkTimer = 5;

 protected:
  void OnAwake() override;

 private:
  int _curProcessId = 0;
  int _launcherProcessId = 0;
};
