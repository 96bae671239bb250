#pragma once

#include <memory>

#include "platform/java/jni_members.h"
#include "platform/java/vm.h"

namespace java {

// The Java side of a device, reached through JNI. Any thread may use it and its handles, for as
// long as the virtual machine runs. Keel does not link against one: it only uses the one given.
class JniVm : public Vm {
 public:
  // Call this on a thread that Java started: classes are found through that thread's class loader.
  // Binds the player class's native "sendMessage" to engine::PostMessage; throws JavaError when
  // either is missing.
  explicit JniVm(JavaVM* vm);

  [[nodiscard]] Object FindClass(std::string_view name) override;

 private:
  [[nodiscard]] jclass LoadClass(JniScope& jni, std::string_view name) const;

  JavaVM* _vm;
  GlobalRef _classLoader;
  std::shared_ptr<JniMethodCache> _methods = std::make_shared<JniMethodCache>();
};

}  // namespace java
