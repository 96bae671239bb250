#pragma once

#include <memory>

#include "foundation/singletons/destroy.h"
#include "platform/tasks/task.h"

// The base of a plain singleton T. There is no lock: the first `instance` must happen before other
// threads use it, and `Dispose` after.
template <class T>
class InstanceObject : public IDestroy {
 public:
  // Creates the singleton when there is none.
  static T& instance() {
    if (!_singleton) _singleton = std::make_unique<T>();
    return *_singleton;
  }

  [[nodiscard]] static bool HasInstance() { return _singleton != nullptr; }

  static void Dispose() {
    if (!_singleton) return;
    static_cast<IDestroy&>(*_singleton).Destroy();
    _singleton.reset();
  }

  virtual tasks::Task<bool> Init() { co_return true; }
  void Destroy() override {}

 private:
  static inline std::unique_ptr<T> _singleton;
};
