#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/tasks/task.h"

namespace net {

struct SocketError : core::Error {
  using Error::Error;
};

// Resolves names through chosen servers, and keeps each answer for its time to live. Main thread
// only. Hold it in a shared_ptr: a lookup keeps its client alive.
class DnsClient : public std::enable_shared_from_this<DnsClient> {
 public:
  using Addresses = std::vector<std::string>;

  // A server is an IP address, with ":port" if it is not the standard one. They are tried in order,
  // and share the time-out.
  DnsClient(std::vector<std::string> nameServers, std::chrono::seconds timeout);

  // IPv4 addresses first; none for a name without any. Throws SocketError when no server answers.
  tasks::Task<Addresses> GetHostEntry(std::string host);

 private:
  struct Entry {
    Addresses addresses;
    std::chrono::system_clock::time_point expiresAt;
  };

  std::vector<std::string> _nameServers;
  std::chrono::seconds _timeout;
  std::map<std::string, Entry> _cache;
};

}  // namespace net
