/*
 * Builds one of five assemblies that must be refused, chosen by the macro the build defines: no
 * entry point, an unresolved symbol, a registration that throws, a newer interface version, or an
 * entry point with default visibility.
 */
#include <stdexcept>

#include "platform/runtime/assembly_entry.h"

int BaseNumber();
int Nowhere();

#if defined(NoEntry)
int UseBase() { return BaseNumber(); }
#elif defined(NoSymbol)
// The call keeps a reference to a function that is only declared, so resolving symbols must fail.
KEEL_ASSEMBLY(types) { Nowhere(); }
#elif defined(Throwing)
KEEL_ASSEMBLY(types) { throw std::runtime_error("no types today"); }
#elif defined(Newer) || defined(HiddenEntry)
extern "C" const runtime::AssemblyEntry* KeelAssemblyEntry() {
#if defined(Newer)
  static constexpr runtime::AssemblyEntry kEntry = {runtime::kInterfaceVersion + 1, nullptr};
#else
  static constexpr runtime::AssemblyEntry kEntry = {runtime::kInterfaceVersion, nullptr};
#endif
  return &kEntry;
}
#endif
