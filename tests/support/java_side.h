#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/java/in_process.h"

// The Java side of a device, installed for as long as this lives: the game's activity, the
// publisher's SDK, the permissions and what a restart needs. It records the calls that it gets.
//
// At first the SDK is initialised, the package is "com.example.game", the real channel id is
// "1001", payments are accepted and no permission is granted.
class JavaSide {
 public:
  JavaSide();
  JavaSide(const JavaSide&) = delete;
  JavaSide& operator=(const JavaSide&) = delete;
  ~JavaSide();

  // From now on the method of that name returns `result`, or throws "`method` failed".
  void Answer(const std::string& method, java::Value result);
  void Fail(const std::string& method);

  void RemoveActivity() { _vm->SetCurrentActivity({}); }

  // In order, as Java would spell them: `startTcp("host", (short)80, 3)`, `stopTcp(1, 7L)`, with
  // `null` and `object`.
  std::vector<std::string> calls;
  [[nodiscard]] int CountOf(const std::string& method) const;

 private:
  using Methods = std::vector<std::pair<std::string, java::Value>>;

  void Define(java::InProcessObject& target, const Methods& methods);
  java::Object NewObject(const Methods& methods);

  std::shared_ptr<java::InProcessVm> _vm = std::make_shared<java::InProcessVm>();
  std::map<std::string, java::Value> _results;
  std::set<std::string> _failing;
};
