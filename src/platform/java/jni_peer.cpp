#include "platform/java/jni_peer.h"

#include <algorithm>

#include "platform/core/format.h"

namespace java {
namespace {

using Kind = JniType::Kind;

struct Argument {
  Kind kind;
  jvalue value;
};

struct ToArgument {
  JniScope& jni;

  Argument operator()(std::monostate) const { return {Kind::Unsupported, {}}; }
  Argument operator()(bool value) const { return {Kind::Boolean, {.z = value}}; }
  Argument operator()(std::int16_t value) const { return {Kind::Short, {.s = value}}; }
  Argument operator()(std::int32_t value) const { return {Kind::Int, {.i = value}}; }
  Argument operator()(std::int64_t value) const { return {Kind::Long, {.j = value}}; }
  Argument operator()(const String& text) const {
    return {Kind::String, {.l = jni.NewString(text)}};
  }
  Argument operator()(const Object& object) const {
    const auto* peer = dynamic_cast<const JniPeer*>(object.peer());
    if (object && !peer) throw JavaError("An argument does not belong to the virtual machine");
    return {Kind::Object, {.l = peer ? peer->target() : nullptr}};
  }
};

bool Takes(JniScope& jni, const JniMethod& method, const std::vector<Argument>& arguments) {
  const auto takes = [&](const JniType& parameter, const Argument& argument) {
    if (argument.kind == Kind::Unsupported) return false;
    if (argument.kind != Kind::String && argument.kind != Kind::Object) {
      return argument.kind == parameter.kind;
    }
    return parameter.isReference() && jni->IsInstanceOf(argument.value.l, parameter.get());
  };
  return std::ranges::equal(method.parameters, arguments, takes);
}

bool IsMoreSpecific(JniScope& jni, const JniMethod& method, const JniMethod& other) {
  const auto fitsInto = [&](const JniType& narrow, const JniType& wide) {
    return jni->IsAssignableFrom(narrow.get(), wide.get()) != JNI_FALSE;
  };
  return std::ranges::equal(method.parameters, other.parameters, fitsInto);
}

}  // namespace

Value JniPeer::Call(std::string_view method, Arguments arguments) {
  JniScope jni(_vm);
  std::vector<Argument> converted;
  std::vector<jvalue> values;
  for (const Value& argument : arguments) {
    converted.push_back(std::visit(ToArgument{jni}, argument));
    values.push_back(converted.back().value);
  }

  const JniMethod* best = nullptr;
  for (const JniMethod& candidate : _methods->Overloads(jni, ClassOf(jni), method)) {
    if (candidate.isStatic != (_side == Side::Static) || !Takes(jni, candidate, converted))
      continue;
    if (!best || IsMoreSpecific(jni, candidate, *best)) best = &candidate;
  }
  if (!best) {
    throw JavaError(core::Format("There is no Java method {0} for these arguments", method));
  }
  return Invoke(jni, *best, values.data());
}

Value JniPeer::Get(std::string_view field) {
  JniScope jni(_vm);
  const jclass type = ClassOf(jni);
  const JniField found = FindStaticField(jni, type, field);
  return Wrap(jni, jni.Checked(jni->GetStaticObjectField(type, found.id)), found.type);
}

jclass JniPeer::ClassOf(JniScope& jni) const {
  return _side == Side::Static ? static_cast<jclass>(target()) : jni->GetObjectClass(target());
}

Value JniPeer::Invoke(JniScope& jni, const JniMethod& method, const jvalue* arguments) const {
  const auto call = [&](auto onObject, auto onClass) {
    JNIEnv* env = jni.operator->();
    return method.isStatic ? (env->*onClass)(ClassOf(jni), method.id, arguments)
                           : (env->*onObject)(target(), method.id, arguments);
  };
  switch (method.result.kind) {
    case Kind::Void:
      call(&JNIEnv::CallVoidMethodA, &JNIEnv::CallStaticVoidMethodA);
      jni.Check();
      return {};
    case Kind::Boolean:
      return jni.Checked(call(&JNIEnv::CallBooleanMethodA, &JNIEnv::CallStaticBooleanMethodA)) != 0;
    case Kind::Short:
      return jni.Checked(call(&JNIEnv::CallShortMethodA, &JNIEnv::CallStaticShortMethodA));
    case Kind::Int:
      return jni.Checked(call(&JNIEnv::CallIntMethodA, &JNIEnv::CallStaticIntMethodA));
    case Kind::Long:
      return jni.Checked(call(&JNIEnv::CallLongMethodA, &JNIEnv::CallStaticLongMethodA));
    case Kind::String:
    case Kind::Object:
      return Wrap(jni,
                  jni.Checked(call(&JNIEnv::CallObjectMethodA, &JNIEnv::CallStaticObjectMethodA)),
                  method.result);
    case Kind::Unsupported:
      break;
  }
  throw JavaError("The Java method returns a type that the bridge does not carry");
}

Value JniPeer::Wrap(JniScope& jni, jobject object, const JniType& declared) const {
  if (declared.kind == Kind::String) return jni.ReadString(object);
  if (!object) return Object();
  return Object(std::make_shared<JniPeer>(jni, object, Side::Instance, _methods));
}

}  // namespace java
