#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/tasks/task.h"
#include "support/console_capture.h"
#include "support/manual_clock.h"
#include "support/packaged_settings.h"
#include "support/temp_folder.h"

// A host on empty folders, but for the packaged settings, whose frames and clock the test steps by
// hand. The time zone is UTC. A failed test prints the console.
class EngineFixture : public testing::Test {
 protected:
  static constexpr std::chrono::nanoseconds kFrame = std::chrono::milliseconds(20);

  EngineFixture();
  // Shuts the host down while the members of a derived fixture still exist.
  void TearDown() override;

  // Advances the clock by `frameTime` before each frame.
  void Step(int frames = 1, std::chrono::nanoseconds frameTime = kFrame);
  // Steps as many frames as it takes for `time` to pass.
  void StepFor(std::chrono::nanoseconds time);

  // For work that another thread finishes: steps until `condition` holds. Throws when three
  // minutes of real time are not enough.
  void StepUntil(const std::function<bool()>& condition,
                 std::chrono::nanoseconds frameTime = kFrame);

  // Steps until the task is done, and gives its value or throws its error.
  template <class T>
  T Await(tasks::Task<T> task) {
    StepUntil([&] { return task.isDone(); });
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return std::move(task.Result());
    }
  }

  // A component on a new root object.
  template <class T>
  static engine::Ref<T> Spawn(std::string name = "Object") {
    return engine::GameObject::Create(std::move(name))->AddComponent<T>();
  }

  TempFolder folder;
  const std::filesystem::path appFolder = folder / "app";
  const std::filesystem::path dataFolder = folder / "data";
  ManualClock clock;
  ConsoleCapture console;
  engine::Host host{{.dataPath = WithSettings(appFolder), .persistentDataPath = dataFolder}, clock};
};
