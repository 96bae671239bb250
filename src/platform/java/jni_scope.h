#pragma once

#include <jni.h>

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/java/object.h"

namespace java {

// Keeps a Java object alive beyond a scope. Any thread may use and release it.
using GlobalRef = std::shared_ptr<std::remove_pointer_t<jobject>>;

// A stretch of JNI calls on one thread, whose local references are released when it ends. A thread
// that Java does not know is attached, and stays so until it exits.
//
// The members turn a Java exception into a JavaError; after a call through `->`, Check does.
class JniScope {
 public:
  explicit JniScope(JavaVM* vm);
  JniScope(const JniScope&) = delete;
  JniScope& operator=(const JniScope&) = delete;
  ~JniScope() { _env->PopLocalFrame(nullptr); }

  JNIEnv* operator->() const { return _env; }
  [[nodiscard]] JavaVM* vm() const { return _vm; }

  void Check();

  template <class Result>
  Result Checked(Result result) {
    Check();
    return result;
  }

  [[nodiscard]] GlobalRef Keep(jobject object);

  // Through UTF-16: what JNI calls UTF-8 spells emoji and the zero character differently.
  [[nodiscard]] jstring NewString(const String& text);
  [[nodiscard]] String ReadString(jobject text);

  // For the classes of Java's own library, by JNI names and signatures.
  [[nodiscard]] jclass SystemClass(const char* name) { return Checked(_env->FindClass(name)); }

  template <class Result = jobject, class... Args>
  Result Call(jobject target, const char* name, const char* signature, Args... args) {
    const jmethodID id = Checked(_env->GetMethodID(_env->GetObjectClass(target), name, signature));
    if constexpr (std::is_void_v<Result>) {
      _env->CallVoidMethod(target, id, args...);
      Check();
    } else if constexpr (std::is_same_v<Result, jint>) {
      return Checked(_env->CallIntMethod(target, id, args...));
    } else {
      return static_cast<Result>(Checked(_env->CallObjectMethod(target, id, args...)));
    }
  }

  template <class... Args>
  jobject CallStatic(const char* className, const char* name, const char* signature, Args... args) {
    const jclass type = SystemClass(className);
    const jmethodID id = Checked(_env->GetStaticMethodID(type, name, signature));
    return Checked(_env->CallStaticObjectMethod(type, id, args...));
  }

 private:
  template <class... Args>
  jobject New(const char* className, const char* signature, Args... args) {
    const jclass type = SystemClass(className);
    const jmethodID id = Checked(_env->GetMethodID(type, "<init>", signature));
    return Checked(_env->NewObject(type, id, args...));
  }

  [[nodiscard]] std::string Describe(jthrowable exception);

  JavaVM* _vm;
  JNIEnv* _env;
  bool _isDescribing = false;
};

}  // namespace java
