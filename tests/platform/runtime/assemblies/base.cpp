/*
 * Supplies the number that dependent assemblies read across the library boundary; NUMBER comes
 * from the build, so two builds can differ under one name.
 */
#include "platform/runtime/assembly_entry.h"

int BaseNumber() { return NUMBER; }

KEEL_ASSEMBLY(types) {}
