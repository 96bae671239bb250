/*
 * Stands in for the Java objects that the game calls, and installs them in a virtual machine of
 * its own. Each method defined through Define records its call as text, then throws or returns the
 * answer stored under its name. Answer and Fail change those shared tables, so a test can alter
 * the behaviour after construction.
 */
#include "support/java_side.h"

#include <algorithm>

#include "platform/core/text.h"

namespace {

// One overload for each kind of value, so std::visit picks the spelling by the type held: a 16-bit
// 80 becomes `(short)80`, a 64-bit 7 becomes `7L`.
struct Spelling {
  std::string operator()(std::monostate) const { return "void"; }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
  std::string operator()(std::int16_t value) const { return "(short)" + std::to_string(value); }
  std::string operator()(std::int32_t value) const { return std::to_string(value); }
  std::string operator()(std::int64_t value) const { return std::to_string(value) + 'L'; }
  std::string operator()(const java::String& text) const {
    // A null string is spelled without quotes, which keeps it distinct from the text "null".
    return text ? '"' + *text + '"' : "null";
  }
  std::string operator()(const java::Object& object) const { return object ? "object" : "null"; }
};

std::string Spell(const std::string& method, java::Arguments arguments) {
  std::vector<std::string> texts;
  for (const java::Value& argument : arguments) texts.push_back(std::visit(Spelling(), argument));
  return method + '(' + core::Join(texts, ", ") + ')';
}

}  // namespace

JavaSide::JavaSide() {
  const java::Object sdk = NewObject({
      {"showAgreementDialog", {}},
      {"startLogin", {}},
      {"logout", {}},
      {"accountDelete", {}},
      {"getChannelType", "official"},
      {"getRealChannelId", "1001"},
      {"isEmulator", false},
  });
  _vm->DefineClass("com.vexelsdk.external.VexelSDK").DefineConstant("getInstance", sdk);

  // Defined apart from the activity because the package manager below hands out this same object.
  const java::Object intent = NewObject({{"setFlags", java::Object()}});
  _vm->SetCurrentActivity(NewObject({
      {"InitSDK", {}},
      {"IsSdkInitialized", true},
      {"exitGame", {}},
      {"pay", true},
      {"dataReport", {}},
      {"exchangeGameProp", {}},
      {"getOAID", "device-1"},
      {"GetNetworkType", "wifi"},
      {"getProvidersName", "carrier"},
      {"GetSDKAppId", "app-1"},
      {"startMonitor", {}},
      {"stopMonitor", {}},
      {"startRttCheck", {}},
      {"stopRttCheck", {}},
      {"startTcp", {}},
      {"stopTcp", {}},
      {"getApplicationContext", NewObject({{"getPackageName", "com.example.game"}})},
      {"getPackageManager", NewObject({{"getLaunchIntentForPackage", intent}})},
      {"startActivity", {}},
      {"finish", {}},
  }));
  Define(_vm->DefineClass("android.os.Process"), {{"myPid", 4242}, {"killProcess", {}}});
  Define(_vm->DefineClass(java::kPlayerClass),
         {{"hasPermission", false}, {"requestPermission", {}}});
  java::Install(_vm);
}

// Uninstalls the machine first, while the tables that its methods use through `this` still exist.
JavaSide::~JavaSide() { java::Install(nullptr); }

void JavaSide::Answer(const std::string& method, java::Value result) {
  // The name must be one that Define has seen; at() throws std::out_of_range for any other, which
  // exposes a misspelled name.
  _results.at(method) = std::move(result);
  // A new answer also ends an earlier Fail for that method.
  _failing.erase(method);
}

void JavaSide::Fail(const std::string& method) { _failing.insert(method); }

int JavaSide::CountOf(const std::string& method) const {
  return static_cast<int>(std::ranges::count_if(
      calls, [&](const std::string& call) { return call.starts_with(method + '('); }));
}

void JavaSide::Define(java::InProcessObject& target, const Methods& methods) {
  for (const auto& [name, result] : methods) {
    // Answers are kept by method name alone, so objects that define the same name share one
    // answer, and the last definition sets it.
    _results[name] = result;
    target.Define(name, [this, method = name](java::Arguments arguments) {
      // Recorded before the failure check, so failed calls are counted too.
      calls.push_back(Spell(method, arguments));
      if (_failing.contains(method)) throw java::JavaError(method + " failed");
      // Looked up at each call rather than captured, which is how a later Answer takes effect.
      return _results.at(method);
    });
  }
}

java::Object JavaSide::NewObject(const Methods& methods) {
  auto object = std::make_shared<java::InProcessObject>();
  Define(*object, methods);
  return object;
}
