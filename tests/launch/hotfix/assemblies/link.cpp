// One of the three assemblies below the entry. Each adds its name to what the one before it says.

#include <string>

#include "platform/engine/console.h"
#include "platform/runtime/assembly_entry.h"

#ifdef PREVIOUS
std::string PREVIOUS();
std::string CURRENT() { return PREVIOUS() + ' ' + __func__; }
#else
std::string CURRENT() { return __func__; }
#endif

// Runs on the worker, where a test can hold the load up.
KEEL_ASSEMBLY(types) { engine::Console::Log("loading " + CURRENT()); }
