#include "platform/java/jni_members.h"

#include "platform/core/format.h"

namespace java {
namespace {

using Kind = JniType::Kind;

constexpr std::pair<std::string_view, Kind> kKinds[] = {
    {"void", Kind::Void},         {"boolean", Kind::Boolean},
    {"short", Kind::Short},       {"int", Kind::Int},
    {"long", Kind::Long},         {"java.lang.String", Kind::String},
    {"byte", Kind::Unsupported},  {"char", Kind::Unsupported},
    {"float", Kind::Unsupported}, {"double", Kind::Unsupported},
};

std::string NameOf(JniScope& jni, jobject reflected) {
  return *jni.ReadString(jni.Call(reflected, "getName", "()Ljava/lang/String;"));
}

bool IsStatic(JniScope& jni, jobject member) {
  constexpr jint kStaticModifier = 8;
  return (jni.Call<jint>(member, "getModifiers", "()I") & kStaticModifier) != 0;
}

// Each element gets a scope of its own, so that the array's length does not matter.
template <class Visit>
void ForEach(JniScope& jni, jobjectArray array, Visit visit) {
  const jsize length = jni->GetArrayLength(array);
  for (jsize index = 0; index < length; ++index) {
    JniScope scope(jni.vm());
    visit(scope, scope.Checked(scope->GetObjectArrayElement(array, index)));
  }
}

JniMethod ReadMethod(JniScope& jni, jobject reflected) {
  JniMethod method = {
      .id = jni.Checked(jni->FromReflectedMethod(reflected)),
      .isStatic = IsStatic(jni, reflected),
      .result = JniType::Of(jni, jni.Call(reflected, "getReturnType", "()Ljava/lang/Class;")),
  };
  ForEach(jni, jni.Call<jobjectArray>(reflected, "getParameterTypes", "()[Ljava/lang/Class;"),
          [&](JniScope& scope, jobject type) {
            method.parameters.push_back(JniType::Of(scope, type));
          });
  return method;
}

std::vector<JniMethod> ReadOverloads(JniScope& jni, jclass type, std::string_view name) {
  std::vector<JniMethod> overloads;
  ForEach(jni, jni.Call<jobjectArray>(type, "getMethods", "()[Ljava/lang/reflect/Method;"),
          [&](JniScope& scope, jobject method) {
            if (NameOf(scope, method) == name) overloads.push_back(ReadMethod(scope, method));
          });
  return overloads;
}

}  // namespace

JniType JniType::Of(JniScope& jni, jobject type) {
  const std::string name = NameOf(jni, type);
  for (const auto& [kindName, kind] : kKinds) {
    if (name == kindName) return {kind, jni.Keep(type)};
  }
  return {Kind::Object, jni.Keep(type)};
}

JniField FindStaticField(JniScope& jni, jclass type, std::string_view name) {
  const jobject field = jni.Call(type, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;",
                                 jni.NewString(std::string(name)));
  JniType fieldType = JniType::Of(jni, jni.Call(field, "getType", "()Ljava/lang/Class;"));
  if (!IsStatic(jni, field) || !fieldType.isReference()) {
    throw JavaError(core::Format("The Java field {0} is not a static reference", name));
  }
  return {jni.Checked(jni->FromReflectedField(field)), std::move(fieldType)};
}

const std::vector<JniMethod>& JniMethodCache::Overloads(JniScope& jni, jclass type,
                                                        std::string_view name) {
  const std::lock_guard lock(_mutex);
  for (const Entry& entry : _entries) {
    if (entry.name == name && jni->IsSameObject(entry.type.get(), type)) return entry.overloads;
  }
  _entries.push_back({jni.Keep(type), std::string(name), ReadOverloads(jni, type, name)});
  return _entries.back().overloads;
}

}  // namespace java
