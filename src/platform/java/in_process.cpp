#include "platform/java/in_process.h"

#include "platform/core/format.h"

namespace java {
namespace {

template <class Map>
const auto& Lookup(const Map& map, std::string_view kind, std::string_view name) {
  const auto found = map.find(name);
  if (found == map.end()) throw JavaError(core::Format("There is no Java {0} {1}", kind, name));
  return found->second;
}

}  // namespace

void InProcessObject::Define(const std::string& method, Method body) {
  _methods[method] = std::move(body);
}

void InProcessObject::DefineConstant(const std::string& method, Value result) {
  Define(method, [result = std::move(result)](Arguments) { return result; });
}

void InProcessObject::Set(const std::string& field, Value value) {
  _fields[field] = std::move(value);
}

Value InProcessObject::Call(std::string_view method, Arguments arguments) {
  return Lookup(_methods, "method", method)(arguments);
}

Value InProcessObject::Get(std::string_view field) { return Lookup(_fields, "field", field); }

InProcessVm::InProcessVm() {
  SetCurrentActivity({});
  InProcessObject& player = DefineClass(kPlayerClass);
  player.DefineConstant("hasPermission", true);
  player.DefineConstant("requestPermission");
}

InProcessObject& InProcessVm::DefineClass(const std::string& name) {
  std::shared_ptr<InProcessObject>& defined = _classes[name];
  if (!defined) defined = std::make_shared<InProcessObject>();
  return *defined;
}

void InProcessVm::SetCurrentActivity(Object activity) {
  DefineClass(kPlayerClass).Set("currentActivity", std::move(activity));
}

Object InProcessVm::FindClass(std::string_view name) { return Lookup(_classes, "class", name); }

}  // namespace java
