#pragma once

#include <memory>
#include <string_view>

#include "platform/java/object.h"

namespace java {

// The class through which an Android application hosts the engine. docs/android.md describes it.
inline constexpr const char* kPlayerClass = "keel.player.KeelPlayer";

// The application's Java side.
class Vm {
 public:
  virtual ~Vm() = default;

  // Takes a name with points, "android.os.Process". Throws JavaError when there is no such class.
  [[nodiscard]] virtual Object FindClass(std::string_view name) = 0;
};

// The embedding program calls this before it starts the engine. Until then, and after a null, the
// Java side is that of a device without a current activity: a player class and nothing else.
void Install(std::shared_ptr<Vm> vm);

[[nodiscard]] Object FindClass(std::string_view name);

// The player class's static field "currentActivity", which may be null.
[[nodiscard]] Object CurrentActivity();

}  // namespace java
