#include "platform/runtime/assembly_entry.h"

KEEL_ASSEMBLY(types) {}
