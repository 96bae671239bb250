/*
 * Numbers threads from 1 in the order of their first call.
 */
#include "platform/core/thread_id.h"

#include <atomic>

namespace core {

int CurrentThreadId() {
  static std::atomic<int> lastId;
  thread_local const int id = ++lastId;
  return id;
}

}  // namespace core
