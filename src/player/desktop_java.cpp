#include "player/desktop_java.h"

#include <unistd.h>

#include <memory>
#include <optional>

#include "platform/engine/application.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/java/in_process.h"

namespace player {
namespace {

using Shared = std::shared_ptr<java::InProcessObject>;

constexpr int kFramesToInitializeSdk = 3;

Shared NewObject() { return std::make_shared<java::InProcessObject>(); }

void DefineIdentity(java::InProcessVm& vm, java::InProcessObject& activity) {
  const Shared context = NewObject();
  context->DefineConstant("getPackageName", java::String(engine::Application::identifier()));
  activity.DefineConstant("getApplicationContext", context);

  const java::String channel = engine::Settings::GetString("channelId", "desktop");
  const Shared sdk = NewObject();
  sdk->DefineConstant("getRealChannelId", channel);
  sdk->DefineConstant("getChannelType", channel);
  vm.DefineClass("com.vexelsdk.external.VexelSDK").DefineConstant("getInstance", sdk);
}

void DefineSdkStart(java::InProcessObject& activity) {
  const auto readyAtFrame = std::make_shared<std::optional<int>>();
  activity.Define("InitSDK", [readyAtFrame](java::Arguments) {
    *readyAtFrame = engine::Time::frameCount() + kFramesToInitializeSdk;
    return java::Value();
  });
  activity.Define("IsSdkInitialized", [readyAtFrame](java::Arguments) {
    return java::Value(*readyAtFrame && engine::Time::frameCount() >= **readyAtFrame);
  });
}

void DefineRestart(java::InProcessVm& vm, java::InProcessObject& activity,
                   const core::Action<bool>& onKilled) {
  const Shared launchIntent = NewObject();
  launchIntent->DefineConstant("setFlags");
  const Shared packageManager = NewObject();
  packageManager->DefineConstant("getLaunchIntentForPackage", launchIntent);
  activity.DefineConstant("getPackageManager", packageManager);

  const auto isLaunched = std::make_shared<bool>(false);
  activity.Define("startActivity", [isLaunched](java::Arguments) {
    *isLaunched = true;
    return java::Value();
  });
  activity.DefineConstant("finish");

  java::InProcessObject& process = vm.DefineClass("android.os.Process");
  process.DefineConstant("myPid", std::int32_t{getpid()});
  process.Define("killProcess", [isLaunched, onKilled](java::Arguments) {
    onKilled(*isLaunched);
    return java::Value();
  });
}

}  // namespace

void InstallDesktopJava(core::Action<bool> onKilled) {
  const auto vm = std::make_shared<java::InProcessVm>();
  const Shared activity = NewObject();
  DefineIdentity(*vm, *activity);
  DefineSdkStart(*activity);
  DefineRestart(*vm, *activity, onKilled);
  vm->SetCurrentActivity(activity);
  java::Install(vm);
}

}  // namespace player
