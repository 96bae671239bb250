#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "foundation/tracing/async_trace.h"

namespace FrameWork::Stack {

// One call on a trace's stack, from construction until Dispose or destruction. Main thread only.
//
//   Tracer tracer(traceId, kOpenDoor, __LINE__);
//   try {
//     co_await Unlock(traceId);
//   } catch (...) {
//     tracer.SetException(std::current_exception());
//     throw;
//   }
//
// Once a trace has an exception none of its calls is popped, so LogTrace shows the whole chain. A
// Tracer that outlives its trace reports that when it ends, and never touches a later trace.
class Tracer {
 public:
  Tracer() = default;
  // A `traceId` of 0 starts a trace and receives its id.
  Tracer(std::uint64_t& traceId, std::uint64_t methodId, int lineNumber = 0)
      : _traceId(traceId != 0 ? traceId : traceId = AsyncTrace::GetTraceId()),
        _methodId(methodId),
        _exception(&AsyncTrace::GetExceptionState(_traceId)),
        _exceptionUses(_exception->_uses),
        _clearCount(AsyncTrace::clearCount()) {
    AsyncTrace::Call(_traceId, methodId, lineNumber);
  }
  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;
  ~Tracer() { Dispose(); }

  void SetException(std::exception_ptr ex) {
    if (OwnsState() && !WasCleared()) _exception->exception = std::move(ex);
  }

  // A second call does nothing.
  void Dispose() {
    const std::uint64_t methodId = std::exchange(_methodId, 0);
    if (methodId == 0 || (OwnsState() && _exception->exception)) return;
    if (!OwnsState() || WasCleared()) return AsyncTrace::ReportBrokenStack();
    AsyncTrace::EndCall(_traceId, methodId);
  }

 private:
  [[nodiscard]] bool OwnsState() const { return _exception && _exception->_uses == _exceptionUses; }
  // After Clear, the trace's id may be another trace's.
  [[nodiscard]] bool WasCleared() const { return _clearCount != AsyncTrace::clearCount(); }

  std::uint64_t _traceId = 0;
  std::uint64_t _methodId = 0;
  ExceptionState* _exception = nullptr;
  std::uint64_t _exceptionUses = 0;
  std::uint64_t _clearCount = 0;
};

}  // namespace FrameWork::Stack
