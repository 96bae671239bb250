#include "platform/java/jni_scope.h"

#include "platform/core/scope_exit.h"
#include "platform/core/text.h"

namespace java {
namespace {

constexpr jint kLocalReferences = 32;

// Null when the thread cannot be attached.
JNIEnv* AttachedEnv(JavaVM* vm) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED &&
      vm->AttachCurrentThreadAsDaemon(&env, nullptr) == JNI_OK) {
    thread_local const core::ScopeExit detach([vm] { vm->DetachCurrentThread(); });
  }
  return static_cast<JNIEnv*>(env);
}

}  // namespace

JniScope::JniScope(JavaVM* vm) : _vm(vm), _env(AttachedEnv(vm)) {
  if (!_env) throw JavaError("This thread cannot be attached to the Java virtual machine");
  if (_env->PushLocalFrame(kLocalReferences) != JNI_OK) {
    _env->ExceptionClear();
    throw JavaError("The Java virtual machine has no room for local references");
  }
}

void JniScope::Check() {
  if (!_env->ExceptionCheck()) return;
  const jthrowable exception = _env->ExceptionOccurred();
  _env->ExceptionClear();
  throw JavaError(_isDescribing ? "A Java exception could not be described" : Describe(exception));
}

std::string JniScope::Describe(jthrowable exception) {
  JniScope scope(_vm);
  scope._isDescribing = true;
  const jobject text = scope.New("java/io/StringWriter", "()V");
  const jobject printer = scope.New("java/io/PrintWriter", "(Ljava/io/Writer;)V", text);
  scope.Call<void>(exception, "printStackTrace", "(Ljava/io/PrintWriter;)V", printer);
  const String stack = scope.ReadString(scope.Call(text, "toString", "()Ljava/lang/String;"));
  return std::string(core::Trim(*stack));
}

GlobalRef JniScope::Keep(jobject object) {
  if (!object) return nullptr;
  const jobject global = _env->NewGlobalRef(object);
  if (!global) throw JavaError("The Java virtual machine has no room for a global reference");
  return {global, [vm = _vm](jobject reference) {
            if (JNIEnv* env = AttachedEnv(vm)) env->DeleteGlobalRef(reference);
          }};
}

jstring JniScope::NewString(const String& text) {
  if (!text) return nullptr;
  const std::u16string units = core::ToUtf16(*text);
  return Checked(_env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                 static_cast<jsize>(units.size())));
}

String JniScope::ReadString(jobject text) {
  if (!text) return std::nullopt;
  const auto string = static_cast<jstring>(text);
  const jsize length = _env->GetStringLength(string);
  std::u16string units(length, u'\0');
  _env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(units.data()));
  Check();
  return core::ToUtf8(units);
}

}  // namespace java
