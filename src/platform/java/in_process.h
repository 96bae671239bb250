#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/delegate.h"
#include "platform/java/vm.h"

namespace java {

// An object or a class whose members are written in C++. Main thread only.
//
// Defining a member again replaces it. A method fails by throwing JavaError.
class InProcessObject : public Peer {
 public:
  using Method = core::Delegate<Value(Arguments)>;

  void Define(const std::string& method, Method body);
  // A method that does nothing but return `result`.
  void DefineConstant(const std::string& method, Value result = {});
  void Set(const std::string& field, Value value);

  Value Call(std::string_view method, Arguments arguments) override;
  Value Get(std::string_view field) override;

 private:
  std::map<std::string, Method, std::less<>> _methods;
  std::map<std::string, Value, std::less<>> _fields;
};

// A Java side without Java, for a desktop and for tests. Main thread only.
//
// It begins with the player class, which has no current activity and holds every permission.
class InProcessVm : public Vm {
 public:
  InProcessVm();

  // Creates the class at the first call.
  InProcessObject& DefineClass(const std::string& name);

  void SetCurrentActivity(Object activity);

  [[nodiscard]] Object FindClass(std::string_view name) override;

 private:
  std::map<std::string, std::shared_ptr<InProcessObject>, std::less<>> _classes;
};

}  // namespace java
