#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/dns_client.h"

namespace Network {

// Resolves names through servers that the system chooses, not the device's. Main thread only.
class DnsUtils {
 public:
  // Turns it on, in place of any earlier client. The time-out is in seconds.
  static void SetCustomDnsCli(int timeOut, std::vector<std::string> nameServers);
  [[nodiscard]] static bool IsEnableCustomDns() { return _customDnsCli != nullptr; }

  // The host's first address. Every failure is logged and gives nothing.
  static tasks::Task<std::optional<std::string>> GetFirstHostEntry(std::string host);

 private:
  static bool IsNetworkUnreachable(const std::exception_ptr& error);

  static inline std::shared_ptr<net::DnsClient> _customDnsCli;
};

}  // namespace Network
