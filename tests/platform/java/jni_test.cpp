/*
 * Starts a real Java virtual machine, installs it behind the bridge, and drives the bridge and the
 * SDK and monitor wrappers above it against game.Probe and game.Calls. Probe returns values or
 * fails on demand; Calls gives the text of the last call it got and can be set to fail, so the
 * tests compare that text, the errors thrown and the console's log. A process can create just one
 * virtual machine, so each test here needs a process of its own.
 */
#include <jvmti.h>

#include <cstdio>
#include <thread>

#include "bridges/monitor/native.h"
#include "bridges/sdk/ny_sdk_manager.h"
#include "launch/host/game_engine.h"
#include "platform/java/jni_vm.h"
#include "platform/java/permissions.h"
#include "platform/tasks/scheduler.h"
#include "support/engine_fixture.h"

namespace {

using java::JavaError;
using NativeApp::Native;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

// A real virtual machine, whose every complaint about the use of JNI fails the test.
class Jni : public EngineFixture {
 protected:
  void SetUp() override {
    std::string classPath = "-Djava.class.path=" KEEL_TEST_CLASSES;
    std::string check = "-Xcheck:jni";
    std::string hook = "vfprintf";
    JavaVMOption options[] = {
        {classPath.data()}, {check.data()}, {hook.data(), reinterpret_cast<void*>(&OnPrint)}};
    // The field left out, ignoreUnrecognized, is false, so an option that the machine does not
    // know makes its creation fail.
    JavaVMInitArgs arguments = {JNI_VERSION_1_8, std::size(options), options};
    void* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&_vm, &env, &arguments), JNI_OK);
    // FindClass throws while nothing is installed, so the probe is looked up only after this.
    java::Install(std::make_shared<java::JniVm>(_vm));
    probe = java::FindClass("game.Probe");
  }

  // The local and global references that native code holds.
  int CountReferences() {
    jvmtiEnv* tool = nullptr;
    _vm->GetEnv(reinterpret_cast<void**>(&tool), JVMTI_VERSION_1_0);
    // FollowReferences fails without this capability.
    const jvmtiCapabilities capabilities = {.can_tag_objects = 1};
    tool->AddCapabilities(&capabilities);
    jvmtiHeapCallbacks callbacks = {};
    callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind,
                                           const jvmtiHeapReferenceInfo*, jlong, jlong, jlong,
                                           jlong*, jlong*, jint, void* count) -> jint {
      if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL || kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) {
        ++*static_cast<int*>(count);
      }
      // Without JVMTI_VISIT_OBJECTS the walk does not descend into the object. The references of
      // native code are roots, which are reported anyway, so the count misses none and the walk
      // stays short.
      return 0;
    };
    int count = 0;
    EXPECT_EQ(tool->FollowReferences(0, nullptr, nullptr, &callbacks, &count), JVMTI_ERROR_NONE);
    return count;
  }

  java::Object probe;

 private:
  // Text beyond 499 characters is cut in the failure, but the full length is returned, as vfprintf
  // would.
  static jint JNICALL OnPrint(FILE*, const char* format, va_list arguments) {
    char text[500];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    ADD_FAILURE() << "The virtual machine says: " << text;
    return length;
  }

  JavaVM* _vm = nullptr;
};

TEST_F(Jni, ValuesSurviveTheTrip) {
  // A null string must come back as null and not as the empty one. The last text needs its
  // explicit length, as a plain literal would end at the zero byte.
  const java::String texts[] = {"兑换 😀", "", std::nullopt, std::string("a\0b", 3)};
  for (const java::String& text : texts) EXPECT_EQ(probe.Call<java::String>("echo", text), text);
  // Java indexes UTF-16 units: 兑 is unit 0 and the emoji's surrogate pair is units 1 and 2, so
  // index 1 gives the whole code point only if the pair arrived intact.
  EXPECT_EQ(probe.Call<int>("codePointAt", "兑😀", 1), 0x1F600);
  EXPECT_EQ(probe.Call<java::String>("echo", "\xFF"), "\uFFFD");
  EXPECT_EQ(probe.Call<std::int16_t>("echo", std::int16_t{-2}), -2);
  EXPECT_EQ(probe.Call<int>("echo", INT32_MIN), INT32_MIN);
  EXPECT_EQ(probe.Call<std::int64_t>("echo", INT64_MAX), INT64_MAX);
  EXPECT_FALSE(probe.Call<java::Object>("nothing"));

  EXPECT_EQ(probe.Call<java::String>("pick", java::CurrentActivity()), "activity");
  EXPECT_EQ(probe.Call<java::String>("pick", "text"), "text");
  EXPECT_TRUE(java::Permissions::IsGranted("granted"));
  EXPECT_FALSE(java::Permissions::IsGranted("other"));
}

TEST_F(Jni, EveryFailureIsAnErrorThatLeavesTheBridgeUsable) {
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { probe.Call("fail"); }, "IllegalStateException: outer\n\tat game.Probe.fail("},
      {[&] { probe.Call("fail"); }, "Caused by: java.lang.ArithmeticException: cause"},
      {[&] { probe.Call("failBeyondDescription"); }, "could not be described"},
      {[&] { (void)java::FindClass("no.Such"); }, "ClassNotFoundException"},
      {[&] { probe.Call("missing"); }, "no Java method missing"},
      {[&] { probe.Call("echo", true); }, "no Java method echo"},
      {[&] { probe.Call("echo", java::CurrentActivity()); }, "no Java method echo"},
      {[&] { probe.Call("toString"); }, "no Java method toString"},
      {[&] { probe.Call<bool>("echo", 1); }, "another type"},
      {[&] { probe.Call("fraction"); }, "does not carry"},
      {[&] { (void)probe.Get<java::Object>("missing"); }, "NoSuchFieldException"},
      {[&] { (void)probe.Get<java::Object>("number"); }, "not a static reference"},
  };
  // The cases share one probe and one thread, so a Java exception left pending by one would
  // disturb the next.
  for (const auto& [call, message] : cases) {
    EXPECT_THAT(call, ThrowsMessage<JavaError>(HasSubstr(message)));
  }
}

TEST_F(Jni, AnyThreadMayCallAndRelease) {
  java::Object activity = java::CurrentActivity();
  std::thread([&] {
    EXPECT_EQ(java::FindClass("game.Probe").Call<java::String>("pick", activity), "activity");
  }).join();
  // This drops a handle that the test's thread obtained. A JNI local reference is valid only on
  // its own thread, so the handle cannot rest on one.
  std::thread([&] { activity = {}; }).join();
  // A native thread that stayed attached to the machine would still be counted here.
  EXPECT_EQ(java::FindClass("java.lang.Thread").Call<int>("activeCount"), 1);
}

TEST_F(Jni, AHundredThousandCallsLeakNoReference) {
  const auto call = [&](int rounds) {
    for (int round = 0; round < rounds; ++round) {
      probe.Call<java::String>("pick", java::CurrentActivity());
      probe.Call<java::String>("echo", "text");
      if (round % 100 == 0) {
        EXPECT_THROW(probe.Call("fail"), JavaError);
      }
    }
  };
  // Round 0 takes the failing path too, so whatever the bridge keeps after a first use is there
  // before the count. The 50,000 rounds that follow make 100,000 calls of pick and echo, and 500
  // that fail.
  call(1);
  const int before = CountReferences();
  call(50'000);
  EXPECT_EQ(CountReferences(), before);
  // One handle held must raise the count by exactly one, which shows that the count does see the
  // bridge's references.
  const java::Object held = java::CurrentActivity();
  EXPECT_EQ(CountReferences(), before + 1);
}

TEST_F(Jni, EveryCallOfTheBridgesArrivesAndFailsAsDocumented) {
  enum Failure { Raised, LoggedAsError, LoggedAsException };
  SDK::NySdkManager& sdk = SDK::NySdkManager::instance();
  const auto pay = [&] {
    EXPECT_TRUE(sdk.Pay({"6", "宝石", "g", "CNY", "url", "o", "s", "r", "unsent", std::nullopt}));
  };
  const auto redeem = [&] {
    sdk.ResetExchangeGameProp();
    sdk.RedeemRedemptionCode("C0DE", "url", "{}", nullptr);
  };
  const auto report = [&] {
    // Beyond 32 bits, so a time cut short on its way would show in the recorded call.
    GameEngine::serverTime = 5e9;
    sdk.ReportData("r", "{}");
  };
  // Each case has the action, the exact call that Java must record, and where its failure must
  // surface: thrown to the caller, or in one of the console's two logs. Port 40000 is recorded as
  // -25536, which is 40000 - 65536, since Java's 16-bit short is signed.
  const std::tuple<std::function<void()>, std::string, Failure> cases[] = {
      {[&] { sdk.ShowPrivacyAgreement(); }, "showAgreementDialog('PRIVACY')", Raised},
      {[&] { sdk.ShowUserAgreement(); }, "showAgreementDialog('AGREEMENT')", Raised},
      {[&] { sdk.DeleteAccount(); }, "accountDelete()", Raised},
      {[&] { EXPECT_EQ(sdk.GetChannelId(), "official"); }, "getChannelType()", Raised},
      {[&] { EXPECT_EQ(sdk.GetRealChannelId(), "1001"); }, "getRealChannelId()", Raised},
      {[&] { EXPECT_TRUE(sdk.IsEmulator()); }, "isEmulator(activity)", Raised},
      {[&] { sdk.InitSDK(); }, "InitSDK()", Raised},
      {[&] { EXPECT_FALSE(sdk.IsSdkInitialized()); }, "IsSdkInitialized()", Raised},
      {[&] { sdk.ExitGame({}, {}); }, "exitGame()", Raised},
      {pay, "pay('6', '宝石', 'g', 'CNY', 'url', 'o', '玩家😀', 's', 'r', null)", Raised},
      {report, "dataReport('r', 'custom', 5000000000, '{}')", LoggedAsError},
      {redeem, "exchangeGameProp('C0DE', 'url', '{}')", LoggedAsError},
      {[&] { EXPECT_EQ(sdk.GetDeviceId(), std::nullopt); }, "getOAID()", Raised},
      {[&] { EXPECT_EQ(sdk.GetNetworkType(), "wifi"); }, "GetNetworkType()", Raised},
      {[&] { EXPECT_EQ(sdk.GetCarrier(), "运营商"); }, "getProvidersName()", Raised},
      {[&] { EXPECT_EQ(sdk.GetSDKAppId(), ""); }, "GetSDKAppId()", LoggedAsError},
      {Native::startMonitor, "startMonitor()", LoggedAsException},
      {Native::stopMonitor, "stopMonitor()", LoggedAsException},
      {[] { Native::startRttCheck("h", 80); }, "startRttCheck('h', 80)", LoggedAsException},
      {Native::stopRttCheck, "stopRttCheck()", LoggedAsException},
      {[] { Native::startTcp("u", 40000, NetworkTransportType::Both); }, "startTcp('u', -25536, 3)",
       LoggedAsException},
      {[] { Native::stopTcp(NetworkTransportType::Cell, INT64_MIN); },
       "stopTcp(1, -9223372036854775808)", LoggedAsException},
      {[&] { sdk.Logout(); }, "logout()", Raised},
      {[&] { sdk.StartLogin({}, {}); }, "startLogin()", Raised},
  };
  const java::Object calls = java::FindClass("game.Calls");
  GameEngine::StartUp();
  // The SDK answers from a thread of its own, through the player class.
  const auto logIn = [&] {
    sdk.StartLogin({}, {});
    tasks::Scheduler::RunPosted();
    ASSERT_TRUE(sdk.IsLogged());
  };

  for (const auto& [run, call, failure] : cases) {
    SCOPED_TRACE(call);
    const std::string method = call.substr(0, call.find('('));
    const auto prepare = [&] {
      // The case before left the failures on, and the login below goes through the same Java
      // class, so they are turned off first. The console is cleared last, so that it holds only
      // what the action logs.
      calls.Call("setFailing", false);
      method == "startLogin" ? sdk.Initialize() : logIn();
      console.Clear();
    };
    prepare();
    run();
    EXPECT_EQ(calls.Call<java::String>("takeLast"), call);
    EXPECT_THAT(console.problems(), IsEmpty());

    // The first run may have changed the state, as logout does, so it is set up anew. Failures are
    // turned on only afterwards, or the login itself would fail.
    prepare();
    calls.Call("setFailing", true);
    const auto isTheFailure = AllOf(HasSubstr(method + " 失败"), HasSubstr("at game.Calls"));
    if (failure == Raised) {
      EXPECT_THAT(run, ThrowsMessage<JavaError>(isTheFailure));
    } else {
      run();
      // ElementsAre also demands that the failure is logged exactly once.
      EXPECT_THAT(failure == LoggedAsError ? console.errors() : console.exceptions(),
                  ElementsAre(isTheFailure));
    }
  }
}

}  // namespace
