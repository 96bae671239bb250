#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/tracing/tracer.h"
#include "support/allocations.h"
#include "support/console_capture.h"

namespace FrameWork::Stack {
namespace {

using engine::LogType;
using testing::ElementsAre;
using testing::IsEmpty;

class AsyncTraceTest : public testing::Test {
 protected:
  // Empty for a trace that has ended.
  static std::string StackOf(std::uint64_t traceId) {
    const ConsoleCapture capture;
    AsyncTrace::LogTrace(traceId, LogType::Warning);
    return capture.infos().empty() ? "" : capture.infos().front();
  }

  static std::uint64_t Method(std::string description) {
    const std::uint64_t id = AsyncTrace::GetMethodId();
    AsyncTrace::Register(id, std::move(description));
    return id;
  }

  const std::uint64_t outer = Method("Door.Open");
  const std::uint64_t inner = Method("Door.开锁");
  const std::exception_ptr error = std::make_exception_ptr(std::runtime_error("stuck"));
  std::uint64_t trace = 0;
  ConsoleCapture console;
};

TEST_F(AsyncTraceTest, CallsThatEndLeaveNothingAndThenAllocateNothing) {
  const auto run = [&] {
    trace = 0;
    const Tracer first(trace, outer);
    const Tracer second(trace, inner);
  };
  run();
  EXPECT_EQ(AllocationsDuring(run), 0U);
  EXPECT_EQ(trace, 2U);
  EXPECT_EQ(StackOf(trace), "");
  EXPECT_EQ(AsyncTrace::CalculateSize(), 144 + 9 + 7 + 64);
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(AsyncTraceTest, EndingACallPopsThoseAboveIt) {
  for (const std::uint64_t method : {outer, inner, std::uint64_t{99}}) {
    AsyncTrace::Call(1, method, 5);
  }
  AsyncTrace::EndCall(1, inner);
  EXPECT_EQ(StackOf(1), "trace info:\r\nDoor.Open at line 5\n");
  AsyncTrace::EndCall(1, 77);
  EXPECT_THAT(console.errors(), IsEmpty());
  AsyncTrace::EndCall(1, outer);
  EXPECT_THAT(console.errors(), ElementsAre("调用堆栈异常"));
}

TEST_F(AsyncTraceTest, AnExceptionKeepsTheWholeChainUntilItIsRemoved) {
  {
    const Tracer first(trace, outer, 10);
    const Tracer second(trace, 99);
    Tracer(trace, inner, 30).SetException(error);
  }
  EXPECT_EQ(AsyncTrace::CalculateSize(), 144 + 9 + 7 + 3 * 64 + 72);
  AsyncTrace::LogTrace(trace, LogType::Exception, "Gate", "Door");
  AsyncTrace::LogTrace(trace, LogType::Log, "", "Door");
  EXPECT_THAT(console.errors(), ElementsAre("trace info:\r\nGate.开锁 at line 30\n"
                                            "unknown trace info\nGate.Open at line 10\n"));
  EXPECT_THAT(console.infos(), ElementsAre(testing::HasSubstr("Door.Open")));

  AsyncTrace::RemoveTrace(trace);
  EXPECT_EQ(StackOf(trace), "");
  EXPECT_FALSE(AsyncTrace::GetExceptionState(trace).exception);
}

TEST_F(AsyncTraceTest, ATracerThatOutlivesItsTraceLeavesTheNextOneAlone) {
  for (const bool clears : {true, false}) {
    console.Clear();
    std::uint64_t old = 0;
    Tracer stale(old, outer);
    clears ? AsyncTrace::Clear() : AsyncTrace::RemoveTrace(old);

    std::uint64_t next = 0;
    const Tracer fresh(next, outer, 7);
    stale.SetException(error);
    stale.Dispose();
    EXPECT_FALSE(AsyncTrace::GetExceptionState(next).exception);
    EXPECT_EQ(StackOf(next), "trace info:\r\nDoor.Open at line 7\n");
    EXPECT_THAT(console.errors(), ElementsAre("调用堆栈异常"));
  }
}

TEST_F(AsyncTraceTest, ATraceAfterClearInheritsNoFailure) {
  Tracer(trace, outer).SetException(error);
  AsyncTrace::Clear();
  EXPECT_EQ(AsyncTrace::CalculateSize(), 144 + 9 + 7 + 64);

  std::uint64_t next = 0;
  {
    const Tracer fresh(next, outer);
    EXPECT_EQ(next, trace);
    EXPECT_FALSE(AsyncTrace::GetExceptionState(next).exception);
  }
  EXPECT_EQ(StackOf(next), "");
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(AsyncTraceTest, ClearRestartsTheIdsButKeepsTheDescriptions) {
  AsyncTrace::Clear();
  EXPECT_FALSE(AsyncTrace::Register(AsyncTrace::GetMethodId(), "Other"));
  EXPECT_THAT(console.warnings(), ElementsAre("stackId 1 Other 已被注册为: Door.Open"));
}

}  // namespace
}  // namespace FrameWork::Stack
