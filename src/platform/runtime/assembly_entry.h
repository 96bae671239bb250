#pragma once

namespace core {
class Module;
}

namespace runtime {

// Raise this with every change to Keel's headers that breaks code which was compiled before it.
inline constexpr int kInterfaceVersion = 1;

// What the C function KeelAssemblyEntry of an assembly returns. This layout never changes.
struct AssemblyEntry {
  int interfaceVersion;
  void (*registerTypes)(core::Module& types);
};

}  // namespace runtime

// Defines an assembly's entry point. The block after it registers the assembly's types:
//
//   KEEL_ASSEMBLY(types) {
//     types.Add(core::TypeBuilder<Door>("Door").Method("Open", &Door::Open));
//   }
//
// The block and the assembly's static initialisers run on a loader thread, so they must leave the
// scene alone. An exception from the block refuses the assembly. The entry point is exported even
// where symbols are hidden by default.
// NOLINTBEGIN(bugprone-macro-parentheses): the argument names a parameter.
#define KEEL_ASSEMBLY(types)                                                      \
  static void KeelRegisterTypes(core::Module&);                                   \
  extern "C" __attribute__((visibility("default"))) const runtime::AssemblyEntry* \
  KeelAssemblyEntry() {                                                           \
    static constexpr runtime::AssemblyEntry kEntry = {runtime::kInterfaceVersion, \
                                                      &KeelRegisterTypes};        \
    return &kEntry;                                                               \
  }                                                                               \
  static void KeelRegisterTypes([[maybe_unused]] core::Module& types)
// NOLINTEND(bugprone-macro-parentheses)
