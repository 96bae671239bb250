#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/engine/console.h"

namespace FrameWork::Stack {

// What the calls of one trace share. It lives as long as the process, but serves another trace
// once its own has ended.
class ExceptionState {
 public:
  std::exception_ptr exception;

 private:
  friend class AsyncTrace;
  friend class Tracer;

  // How many traces have ended with it.
  std::uint64_t _uses = 0;
};

// Logical call stacks for code that continues from frame to frame. Traced methods use it through
// Tracer. Main thread only. No id is 0, and a bad id never throws.
class AsyncTrace {
 public:
  struct FrameInfo {
    FrameInfo(std::uint64_t id, int number) : lineNumber(number), methodId(id) {}

    int lineNumber;
    std::uint64_t methodId;
  };

  static void Init() {}

  [[nodiscard]] static std::uint64_t GetTraceId();
  [[nodiscard]] static std::uint64_t GetMethodId();

  // Describes a method for the life of the process. A second description is refused with a warning.
  static bool Register(std::uint64_t methodId, std::string methodInfo);

  static void Call(std::uint64_t traceId, std::uint64_t methodId, int lienNumber);
  // Pops up to and including the method's frame, or everything if it has none. An empty stack ends
  // the trace.
  static void EndCall(std::uint64_t traceId, std::uint64_t methodId);

  [[nodiscard]] static ExceptionState& GetExceptionState(std::uint64_t traceId);
  static void RemoveTrace(std::uint64_t traceId);

  // Writes the stack, innermost call first: as information for Warning and Log, else as an error.
  // When both texts are given, `replacement` stands for `replaceCtx` in the descriptions.
  static void LogTrace(std::uint64_t stackId, engine::LogType logType,
                       std::string_view replacement = {}, std::string_view replaceCtx = {});

  // An estimate of the bookkeeping, in bytes.
  [[nodiscard]] static int CalculateSize();

  // Forgets all traces, with their frames and exceptions, and starts both kinds of id at 1 again.
  // Descriptions stay, and exception states are kept for the traces to come.
  static void Clear();
  static void Dispose() { Clear(); }

 private:
  friend class Tracer;

  [[nodiscard]] static std::uint64_t clearCount();
  static void ReportBrokenStack();
};

}  // namespace FrameWork::Stack
