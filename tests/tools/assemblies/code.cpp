// The code of a small game in four assemblies, each calling the one loaded before it, and the
// faults that keep a client from loading one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/text.h"
#include "platform/runtime/assembly_entry.h"

#define NUMBER_OF(name) NUMBER_OF_(name)
#define NUMBER_OF_(name) name##Number
#define TEXT_OF(name) TEXT_OF_(name)
#define TEXT_OF_(name) #name

namespace game {
int Score(int level);
}

#if defined(PREVIOUS)
int NUMBER_OF(PREVIOUS)();
#endif

int NUMBER_OF(ASSEMBLY)() {
#if defined(PREVIOUS)
  return NUMBER_OF(PREVIOUS)() + RELEASE;
#else
  return RELEASE;
#endif
}

namespace {

// What a module prints as it loads is its own.
const bool kAnnounced = [] {
  std::puts(("loading " + core::ToLower(TEXT_OF(ASSEMBLY))).c_str());
#if defined(Crashing)
  std::abort();
#endif
  return true;
}();

}  // namespace

#if defined(Newer)
extern "C" const runtime::AssemblyEntry* KeelAssemblyEntry() {
  static constexpr runtime::AssemblyEntry kEntry = {runtime::kInterfaceVersion + 1, nullptr};
  return &kEntry;
}
#else
KEEL_ASSEMBLY(types) {
#if defined(Missing)
  (void)game::Score(1);
#endif
  (void)std::to_string(NUMBER_OF(ASSEMBLY)());
}
#endif
