#include "platform/java/vm.h"

#include "platform/java/in_process.h"

namespace java {
namespace {

// Never destroyed: a real virtual machine may be gone by the time the process runs its destructors.
std::shared_ptr<Vm>& Installed() {
  static auto& vm = *new std::shared_ptr<Vm>(std::make_shared<InProcessVm>());
  return vm;
}

}  // namespace

void Install(std::shared_ptr<Vm> vm) {
  Installed() = vm ? std::move(vm) : std::make_shared<InProcessVm>();
}

Object FindClass(std::string_view name) { return Installed()->FindClass(name); }

Object CurrentActivity() { return FindClass(kPlayerClass).Get<Object>("currentActivity"); }

}  // namespace java
