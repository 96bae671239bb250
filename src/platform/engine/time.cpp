#include "platform/engine/time.h"

#include <atomic>

#include "platform/tasks/scheduler.h"

namespace engine {
namespace {

using Seconds = std::chrono::duration<double>;

class SystemClock : public Clock {
 public:
  [[nodiscard]] std::chrono::nanoseconds Steady() const override {
    return std::chrono::steady_clock::now().time_since_epoch();
  }
  [[nodiscard]] std::chrono::system_clock::time_point Wall() const override {
    return std::chrono::system_clock::now();
  }
};

std::atomic<const Clock*> hostClock;
std::chrono::nanoseconds startedAt;
std::chrono::nanoseconds frameBeganAt;
double sceneLoadedAt = 0;
float currentScale = 1;

const Clock& CurrentClock() {
  const Clock* clock = hostClock;
  return clock ? *clock : Clock::System();
}

const tasks::FrameTime& Frame() { return tasks::Scheduler::frameTime(); }

}  // namespace

const Clock& Clock::System() {
  static const auto& clock = *new SystemClock;
  return clock;
}

int Time::frameCount() { return Frame().frameCount; }
float Time::deltaTime() { return static_cast<float>(Frame().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Frame().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(Frame().time); }
float Time::timeSinceSceneLoad() { return static_cast<float>(Frame().time - sceneLoadedAt); }

float Time::realtimeSinceStartup() {
  return static_cast<float>(Seconds(CurrentClock().Steady() - startedAt).count());
}

std::chrono::system_clock::time_point Time::wallTime() { return CurrentClock().Wall(); }

float Time::timeScale() { return currentScale; }
void Time::setTimeScale(float scale) { currentScale = scale > 0 ? scale : 0; }

void Time::UseClock(const Clock& clock) {
  hostClock = &clock;
  startedAt = frameBeganAt = clock.Steady();
}

void Time::BeginFrame() {
  const std::chrono::nanoseconds now = CurrentClock().Steady();
  tasks::Scheduler::BeginFrame(Seconds(now - frameBeganAt).count(), currentScale);
  frameBeganAt = now;
}

void Time::BeginScene() { sceneLoadedAt = Frame().time; }

}  // namespace engine
