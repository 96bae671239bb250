#include "platform/vendor/crash_agent.h"

#include <array>
#include <mutex>

#include "platform/engine/console.h"

namespace vendor {
namespace {

Severity SeverityOf(engine::LogType type) {
  constexpr std::array kByLogType = {Severity::Error, Severity::Assert, Severity::Warning,
                                     Severity::Log, Severity::Exception};
  return kByLogType.at(static_cast<std::size_t>(type));
}

struct Agent {
  std::mutex mutex;
  std::shared_ptr<CrashSink> sink;
  // Null until the start.
  std::shared_ptr<const CrashSettings> settings;
  std::string userId;
};

Agent& TheAgent() {
  // Never destroyed, like the console that it listens to.
  static auto& agent = *new Agent;
  return agent;
}

void OnConsoleEntry(std::string_view message, std::string_view trace, engine::LogType type) {
  Agent& agent = TheAgent();
  std::unique_lock lock(agent.mutex);
  if (!agent.sink || SeverityOf(type) < agent.settings->autoReportLevel) return;
  const auto sink = agent.sink;
  const auto settings = agent.settings;
  const std::string userId = agent.userId;
  lock.unlock();
  sink->Report({SeverityOf(type), message, trace, userId}, *settings);
}

}  // namespace

void CrashAgent::Plug(std::shared_ptr<CrashSink> sink) {
  const std::lock_guard lock(TheAgent().mutex);
  // Swapped, so that the old sink dies without the lock: its destructor may log.
  TheAgent().sink.swap(sink);
}

void CrashAgent::Start(CrashSettings settings) {
  Agent& agent = TheAgent();
  const std::lock_guard lock(agent.mutex);
  if (!agent.settings) engine::Console::onMessageThreaded() += &OnConsoleEntry;
  agent.settings = std::make_shared<const CrashSettings>(std::move(settings));
}

void CrashAgent::SetUserId(std::string userId) {
  const std::lock_guard lock(TheAgent().mutex);
  TheAgent().userId = std::move(userId);
}

}  // namespace vendor
