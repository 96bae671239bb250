#include "foundation/http/dns_utils.h"

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/tasks/cancellation.h"

namespace Network {
namespace {

using engine::Console;

constexpr std::string_view kUnreachable = "Network is unreachable";

}  // namespace

void DnsUtils::SetCustomDnsCli(int timeOut, std::vector<std::string> nameServers) {
  _customDnsCli =
      std::make_shared<net::DnsClient>(std::move(nameServers), std::chrono::seconds(timeOut));
}

tasks::Task<std::optional<std::string>> DnsUtils::GetFirstHostEntry(std::string host) {
  if (!_customDnsCli) co_return std::nullopt;
  try {
    const std::vector<std::string> addresses = co_await _customDnsCli->GetHostEntry(host);
    Console::Log(core::Format("{0} GetHostEntry [{1}]", host, core::Join(addresses, ",")));
    if (!addresses.empty()) co_return addresses.front();
  } catch (const tasks::OperationCanceledError&) {
    Console::Log("query to host " + host + " was canceled");
  } catch (const net::SocketError& error) {
    if (IsNetworkUnreachable(std::current_exception())) {
      Console::Log(kUnreachable);
    } else {
      Console::LogWarning(error.what());
    }
  } catch (const std::exception& error) {
    if (IsNetworkUnreachable(std::current_exception())) {
      Console::LogWarning(std::string("[DnsUtils] Network is unreachable: ") + error.what());
    } else {
      Console::LogException(error);
    }
  }
  co_return std::nullopt;
}

bool DnsUtils::IsNetworkUnreachable(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const core::Error& known) {
    const bool saysSo = std::string_view(known.what()).find(kUnreachable) != std::string_view::npos;
    return (saysSo && dynamic_cast<const net::SocketError*>(&known)) ||
           IsNetworkUnreachable(known.inner());
  } catch (...) {
    return false;
  }
}

}  // namespace Network
