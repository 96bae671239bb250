#include "platform/net/dns_client.h"

#include <ares.h>
#include <netdb.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#include "platform/core/scope_exit.h"
#include "platform/core/text.h"
#include "platform/engine/time.h"
#include "platform/tasks/run_on_thread.h"

namespace net {
namespace {

using namespace std::chrono_literals;

constexpr int kPollMilliseconds = 20;

struct Answer {
  std::optional<int> status;
  int connectError = 0;
  DnsClient::Addresses addresses;
  std::chrono::seconds timeToLive = 1h;
};

// c-ares reports every failed connection alike. These let the system's reason through.
constexpr ares_socket_functions kSocketFunctions = {
    [](int family, int type, int protocol, void*) {
      return socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    },
    [](int descriptor, void*) { return close(descriptor); },
    [](int descriptor, const sockaddr* address, socklen_t size, void* answer) {
      const int result = connect(descriptor, address, size);
      if (result != 0 && errno != EINPROGRESS) static_cast<Answer*>(answer)->connectError = errno;
      return result;
    },
    [](int descriptor, void* data, std::size_t size, int flags, sockaddr* from, socklen_t* fromSize,
       void*) { return recvfrom(descriptor, data, size, flags, from, fromSize); },
    [](int descriptor, const iovec* pieces, int count, void*) {
      const msghdr message{.msg_iov = const_cast<iovec*>(pieces),
                           .msg_iovlen = static_cast<std::size_t>(count)};
      return sendmsg(descriptor, &message, MSG_NOSIGNAL);
    },
};

void OnAnswer(void* target, int status, int, ares_addrinfo* found) {
  auto& answer = *static_cast<Answer*>(target);
  answer.status = status;
  if (!found) return;
  for (const int family : {AF_INET, AF_INET6}) {
    for (const ares_addrinfo_node* node = found->nodes; node; node = node->ai_next) {
      std::array<char, NI_MAXHOST> text{};
      if (node->ai_family != family || getnameinfo(node->ai_addr, node->ai_addrlen, text.data(),
                                                   text.size(), nullptr, 0, NI_NUMERICHOST) != 0) {
        continue;
      }
      answer.addresses.emplace_back(text.data());
      answer.timeToLive = std::min(answer.timeToLive, std::chrono::seconds(node->ai_ttl));
    }
  }
  ares_freeaddrinfo(found);
}

void ProcessSockets(ares_channel channel) {
  std::array<ares_socket_t, ARES_GETSOCK_MAXNUM> sockets{};
  const auto wanted = static_cast<unsigned>(ares_getsock(channel, sockets.data(), sockets.size()));
  std::vector<pollfd> watched;
  for (unsigned i = 0; i < sockets.size(); ++i) {
    const bool reads = wanted >> i & 1;
    const bool writes = wanted >> (i + ARES_GETSOCK_MAXNUM) & 1;
    const auto events = static_cast<short>((reads ? POLLIN : 0) | (writes ? POLLOUT : 0));
    if (events != 0) watched.push_back({.fd = sockets[i], .events = events});
  }
  poll(watched.data(), watched.size(), kPollMilliseconds);
  for (const pollfd& one : watched) {
    ares_process_fd(channel, one.revents & ~POLLOUT ? one.fd : ARES_SOCKET_BAD,
                    one.revents & POLLOUT ? one.fd : ARES_SOCKET_BAD);
  }
}

Answer Resolve(const std::string& host, const std::vector<std::string>& servers,
               std::chrono::milliseconds timeout, const std::stop_token& stop) {
  Answer answer;
  std::string onlyDns = "b";
  ares_options options{};
  options.timeout = static_cast<int>(timeout.count() / std::ssize(servers));
  options.tries = 1;
  options.lookups = onlyDns.data();
  ares_channel channel = nullptr;
  const int given =
      ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES | ARES_OPT_LOOKUPS | ARES_OPT_DOMAINS | ARES_OPT_NOROTATE;
  if (const int status = ares_init_options(&channel, &options, given); status != ARES_SUCCESS) {
    throw core::InvalidOperationError(ares_strerror(status));
  }
  {
    const core::ScopeExit destroy([channel] { ares_destroy(channel); });
    if (ares_set_servers_ports_csv(channel, core::Join(servers, ",").c_str()) != ARES_SUCCESS) {
      throw core::ArgumentError("A name server is not an IP address");
    }
    ares_set_socket_functions(channel, &kSocketFunctions, &answer);
    const ares_addrinfo_hints hints{.ai_flags = ARES_AI_NOSORT, .ai_family = AF_UNSPEC};
    ares_getaddrinfo(channel, host.c_str(), nullptr, &hints, &OnAnswer, &answer);
    while (!answer.status && !stop.stop_requested()) ProcessSockets(channel);
  }
  const int status = answer.status.value_or(ARES_ECANCELLED);
  if (status == ARES_SUCCESS || status == ARES_ENOTFOUND || status == ARES_ENODATA) return answer;
  throw SocketError(answer.connectError ? std::generic_category().message(answer.connectError)
                                        : ares_strerror(status));
}

}  // namespace

DnsClient::DnsClient(std::vector<std::string> nameServers, std::chrono::seconds timeout)
    : _nameServers(std::move(nameServers)), _timeout(timeout) {
  if (_nameServers.empty() || _timeout <= 0s) {
    throw core::ArgumentError("A DNS client needs a name server and a positive time-out");
  }
}

tasks::Task<DnsClient::Addresses> DnsClient::GetHostEntry(std::string host) {
  std::erase_if(
      _cache, [](const auto& entry) { return entry.second.expiresAt <= engine::Time::wallTime(); });
  if (const auto cached = _cache.find(host); cached != _cache.end())
    co_return cached->second.addresses;

  const auto lookup = tasks::RunOnThread(
      [host, servers = _nameServers, timeout = _timeout](const std::stop_token& stop) {
        return Resolve(host, servers, timeout, stop);
      });
  const Answer answer = co_await lookup;
  if (!answer.addresses.empty()) {
    _cache[host] = {answer.addresses, engine::Time::wallTime() + answer.timeToLive};
  }
  co_return answer.addresses;
}

}  // namespace net
