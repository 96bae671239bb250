#pragma once

#include <memory>

#include "platform/java/jni_members.h"

namespace java {

// An object, or the static side of a class, in a real virtual machine. Any thread may use it.
class JniPeer : public Peer {
 public:
  enum class Side { Instance, Static };

  JniPeer(JniScope& jni, jobject target, Side side, std::shared_ptr<JniMethodCache> methods)
      : _vm(jni.vm()), _target(jni.Keep(target)), _side(side), _methods(std::move(methods)) {}

  [[nodiscard]] jobject target() const { return _target.get(); }

  // Calls the most specific public method that takes the arguments. Numbers are not widened.
  Value Call(std::string_view method, Arguments arguments) override;
  // Static fields only.
  Value Get(std::string_view field) override;

 private:
  [[nodiscard]] jclass ClassOf(JniScope& jni) const;
  Value Invoke(JniScope& jni, const JniMethod& method, const jvalue* arguments) const;
  [[nodiscard]] Value Wrap(JniScope& jni, jobject object, const JniType& declared) const;

  JavaVM* _vm;
  GlobalRef _target;
  Side _side;
  std::shared_ptr<JniMethodCache> _methods;
};

}  // namespace java
