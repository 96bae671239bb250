#include "platform/java/permissions.h"

#include "platform/java/vm.h"

namespace java {

bool Permissions::IsGranted(const std::string& permission) {
  return FindClass(kPlayerClass).Call<bool>("hasPermission", permission);
}

void Permissions::Request(const std::string& permission) {
  FindClass(kPlayerClass).Call("requestPermission", permission);
}

}  // namespace java
