/*
 * Registers a type whose Number needs BaseNumber from another assembly, so this one loads only
 * after that one, and whose Fail throws across the library boundary to its caller.
 */
#include "platform/core/type_builder.h"
#include "platform/runtime/assembly_entry.h"

int BaseNumber();

struct Dependent {
  static int Number() { return 10 * BaseNumber(); }
  static void Fail() { throw core::InvalidOperationError("thrown by loaded code"); }
};

KEEL_ASSEMBLY(types) {
  types.Add(core::TypeBuilder<Dependent>("Dependent")
                .Method("Number", &Dependent::Number)
                .Method("Fail", &Dependent::Fail));
}
