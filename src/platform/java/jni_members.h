#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/jni_scope.h"

// Finds public members through Java's own reflection. JNI would want a signature, and that names
// the declared classes of arguments and results, which no caller knows.
namespace java {

// A declared type.
struct JniType {
  enum class Kind { Void, Boolean, Short, Int, Long, String, Object, Unsupported };

  Kind kind;
  GlobalRef reference;

  [[nodiscard]] static JniType Of(JniScope& jni, jobject type);

  [[nodiscard]] jclass get() const { return static_cast<jclass>(reference.get()); }
  [[nodiscard]] bool isReference() const { return kind == Kind::String || kind == Kind::Object; }
};

struct JniField {
  jfieldID id;
  JniType type;
};

// Throws JavaError unless the class has such a field, and it is static and holds a reference.
[[nodiscard]] JniField FindStaticField(JniScope& jni, jclass type, std::string_view name);

struct JniMethod {
  jmethodID id;
  bool isStatic;
  JniType result;
  std::vector<JniType> parameters;
};

// Remembers what it found: an activity has hundreds of methods, and one is called every frame.
// Any thread may use it.
class JniMethodCache {
 public:
  // The methods of that name, inherited ones included. The result lives as long as the cache.
  [[nodiscard]] const std::vector<JniMethod>& Overloads(JniScope& jni, jclass type,
                                                        std::string_view name);

 private:
  struct Entry {
    GlobalRef type;
    std::string name;
    std::vector<JniMethod> overloads;
  };

  std::mutex _mutex;
  std::deque<Entry> _entries;
};

}  // namespace java
