#include "platform/java/jni_vm.h"

#include "platform/engine/console.h"
#include "platform/engine/messages.h"
#include "platform/java/jni_peer.h"

namespace java {
namespace {

// Java calls this, on any of its threads. No C++ exception may travel through its frames.
void JNICALL SendMessage(JNIEnv* env, jclass, jstring objectName, jstring method, jstring text) {
  engine::Guarded([&] {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    JniScope jni(vm);
    const auto read = [&](jstring string) { return jni.ReadString(string).value_or(""); };
    engine::PostMessage(read(objectName), read(method), read(text));
  });
}

}  // namespace

JniVm::JniVm(JavaVM* vm) : _vm(vm) {
  JniScope jni(vm);
  const jobject thread =
      jni.CallStatic("java/lang/Thread", "currentThread", "()Ljava/lang/Thread;");
  _classLoader = jni.Keep(jni.Call(thread, "getContextClassLoader", "()Ljava/lang/ClassLoader;"));

  char name[] = "sendMessage";
  char signature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
  const JNINativeMethod sendMessage = {name, signature, reinterpret_cast<void*>(&SendMessage)};
  jni->RegisterNatives(LoadClass(jni, kPlayerClass), &sendMessage, 1);
  jni.Check();
}

Object JniVm::FindClass(std::string_view name) {
  JniScope jni(_vm);
  return std::make_shared<JniPeer>(jni, LoadClass(jni, name), JniPeer::Side::Static, _methods);
}

// JNI's own FindClass would not see the application's classes from a thread that was attached.
jclass JniVm::LoadClass(JniScope& jni, std::string_view name) const {
  return static_cast<jclass>(jni.CallStatic(
      "java/lang/Class", "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;",
      jni.NewString(std::string(name)), JNI_TRUE, _classLoader.get()));
}

}  // namespace java
