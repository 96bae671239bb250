#include "foundation/tracing/async_trace.h"

#include <ranges>
#include <unordered_map>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/text.h"

namespace FrameWork::Stack {
namespace {

// Values by trace id. A removed entry is kept whole for the next trace, so that the steady state
// allocates nothing.
template <class Value>
struct PooledMap {
  using Map = std::unordered_map<std::uint64_t, Value>;
  static constexpr std::size_t kInitialCapacity = 32;

  PooledMap() : active(kInitialCapacity) { pool.reserve(kInitialCapacity); }

  Value* Find(std::uint64_t traceId) {
    const auto found = active.find(traceId);
    return found == active.end() ? nullptr : &found->second;
  }

  Value& FindOrAdd(std::uint64_t traceId) {
    if (Value* value = Find(traceId)) return *value;
    if (pool.empty()) return active[traceId];
    auto entry = std::move(pool.back());
    pool.pop_back();
    entry.key() = traceId;
    return active.insert(std::move(entry)).position->second;
  }

  // Gives the value for the caller to reset, or null when the trace has none.
  Value* Recycle(std::uint64_t traceId) {
    auto entry = active.extract(traceId);
    return entry ? &pool.emplace_back(std::move(entry)).mapped() : nullptr;
  }

  Map active;
  std::vector<typename Map::node_type> pool;
};

struct Traces {
  PooledMap<ExceptionState> exceptions;
  PooledMap<std::vector<AsyncTrace::FrameInfo>> stacks;
  std::unordered_map<std::uint64_t, std::string> methodInfo{128};
  std::uint64_t traceId = 0;
  std::uint64_t methodId = 0;
  std::uint64_t clearCount = 0;
};

// Never destroyed: a Tracer may end while the process exits.
Traces& traces() {
  static auto* const state = new Traces;
  return *state;
}

std::uint64_t NextId(std::uint64_t& counter) {
  if (++counter == 0) counter = 1;
  return counter;
}

}  // namespace

std::uint64_t AsyncTrace::GetTraceId() { return NextId(traces().traceId); }

std::uint64_t AsyncTrace::GetMethodId() { return NextId(traces().methodId); }

bool AsyncTrace::Register(std::uint64_t methodId, std::string methodInfo) {
  const auto [entry, isNew] = traces().methodInfo.try_emplace(methodId);
  if (isNew) {
    entry->second = std::move(methodInfo);
  } else {
    engine::Console::LogWarning(
        core::Format("stackId {0} {1} 已被注册为: {2}", methodId, methodInfo, entry->second));
  }
  return isNew;
}

void AsyncTrace::Call(std::uint64_t traceId, std::uint64_t methodId, int lienNumber) {
  traces().stacks.FindOrAdd(traceId).emplace_back(methodId, lienNumber);
}

void AsyncTrace::EndCall(std::uint64_t traceId, std::uint64_t methodId) {
  auto* frames = traces().stacks.Find(traceId);
  if (!frames) return ReportBrokenStack();
  for (bool found = false; !found && !frames->empty(); frames->pop_back()) {
    found = frames->back().methodId == methodId;
  }
  if (frames->empty()) RemoveTrace(traceId);
}

ExceptionState& AsyncTrace::GetExceptionState(std::uint64_t traceId) {
  return traces().exceptions.FindOrAdd(traceId);
}

void AsyncTrace::RemoveTrace(std::uint64_t traceId) {
  if (auto* frames = traces().stacks.Recycle(traceId)) frames->clear();
  if (ExceptionState* state = traces().exceptions.Recycle(traceId)) {
    ++state->_uses;
    state->exception = nullptr;
  }
}

void AsyncTrace::LogTrace(std::uint64_t stackId, engine::LogType logType,
                          std::string_view replacement, std::string_view replaceCtx) {
  const auto* frames = traces().stacks.Find(stackId);
  if (!frames) return;

  const bool replaces = !replacement.empty() && !replaceCtx.empty();
  std::string lines;
  for (const FrameInfo& frame : std::views::reverse(*frames)) {
    const auto info = traces().methodInfo.find(frame.methodId);
    if (info == traces().methodInfo.end()) {
      lines += "unknown trace info";
    } else {
      const std::string& text = info->second;
      lines += core::Format("{0} at line {1}",
                            replaces ? core::ReplaceAll(text, replaceCtx, replacement) : text,
                            frame.lineNumber);
    }
    lines += '\n';
  }

  const std::string message = core::Format("trace info:\r\n{0}", lines);
  if (logType == engine::LogType::Warning || logType == engine::LogType::Log) {
    engine::Console::Log(message);
  } else {
    engine::Console::LogError(message);
  }
}

int AsyncTrace::CalculateSize() {
  constexpr std::size_t kBase = 144;
  constexpr std::size_t kFrame = 64;
  constexpr std::size_t kActiveState = 72;
  constexpr std::size_t kPooledState = 64;

  const Traces& all = traces();
  std::size_t size = kBase + kActiveState * all.exceptions.active.size() +
                     kPooledState * all.exceptions.pool.size();
  for (const auto& [id, text] : all.methodInfo) size += core::ToUtf16(text).size();
  for (const auto& [id, frames] : all.stacks.active) size += kFrame * frames.size();
  return static_cast<int>(size);
}

void AsyncTrace::Clear() {
  Traces& all = traces();
  // Ids start again, so a failure left behind would be inherited by the next trace of its id.
  while (!all.exceptions.active.empty()) RemoveTrace(all.exceptions.active.begin()->first);
  all.stacks.pool.clear();
  all.stacks.active.clear();
  all.traceId = all.methodId = 0;
  ++all.clearCount;
}

std::uint64_t AsyncTrace::clearCount() { return traces().clearCount; }

void AsyncTrace::ReportBrokenStack() { engine::Console::LogError("调用堆栈异常"); }

}  // namespace FrameWork::Stack
