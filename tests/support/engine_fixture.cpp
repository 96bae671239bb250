/*
 * Drives the engine host frame by frame on a clock that moves only here. StepFor and StepUntil
 * both go through Step, which moves the time before it runs the frame.
 */
#include "support/engine_fixture.h"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

EngineFixture::EngineFixture() {
  setenv("TZ", "UTC", 1);
  tzset();
}

void EngineFixture::TearDown() {
  // Comes before the printout, so that messages logged during the shutdown are included.
  host.Shutdown();
  if (!HasFailure()) return;
  for (const std::string& message : console.all()) std::cout << "console: " << message << '\n';
}

void EngineFixture::Step(int frames, std::chrono::nanoseconds frameTime) {
  for (int frame = 0; frame < frames; ++frame) {
    clock.Advance(frameTime);
    host.RunFrame();
  }
}

void EngineFixture::StepFor(std::chrono::nanoseconds time) {
  // Rounds up to whole frames: 50 ms at 20 ms a frame gives 3 frames, and 40 ms gives exactly 2.
  Step(static_cast<int>((time + kFrame - 1ns) / kFrame));
}

void EngineFixture::StepUntil(const std::function<bool()>& condition,
                              std::chrono::nanoseconds frameTime) {
  // Real time, because the manual clock would advance with every step.
  const auto deadline = std::chrono::steady_clock::now() + 3min;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("The awaited condition never held");
    }
    Step(1, frameTime);
    // Leaves the processor to the threads that are being waited for.
    std::this_thread::sleep_for(200us);
  }
}
