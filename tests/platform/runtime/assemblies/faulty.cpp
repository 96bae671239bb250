#include <stdexcept>

#include "platform/runtime/assembly_entry.h"

int BaseNumber();
int Nowhere();

#if defined(NoEntry)
int UseBase() { return BaseNumber(); }
#elif defined(NoSymbol)
KEEL_ASSEMBLY(types) { Nowhere(); }
#elif defined(Throwing)
KEEL_ASSEMBLY(types) { throw std::runtime_error("no types today"); }
#elif defined(Newer)
extern "C" const runtime::AssemblyEntry* KeelAssemblyEntry() {
  static constexpr runtime::AssemblyEntry kEntry = {runtime::kInterfaceVersion + 1, nullptr};
  return &kEntry;
}
#endif
