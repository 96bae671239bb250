#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/tasks/task.h"

namespace net {

// The most that a request without a sink keeps in memory, unless it says otherwise.
inline constexpr std::size_t kMaxBufferedBody = 64 * 1024 * 1024;

// The slowest that a download may arrive, averaged over each stall time-out in turn. A host that
// trickles is as good as one that has stopped; a slow line that is really moving brings several
// times as much. The requests of a download that share a ByteMeter are judged on what they bring
// together, for each of the connections that share a slow line gets only a part of it.
inline constexpr std::size_t kMinBytesPerSecond = 1024;

// The body bytes that the requests which share it have received, counted as they arrive. Any
// thread.
using ByteMeter = std::atomic<std::uint64_t>;

// A header's name and value.
using Header = std::pair<std::string, std::string>;

// Throws ArgumentError for a header that could change the shape of the request.
void CheckHeader(const Header& header);

// Gets the body of a successful response piece by piece, off the main thread. Throwing ends the
// request with a data-processing error.
using BodySink = core::Action<core::ByteView>;

// What a successful response says of its body: its status and the headers that a request for the
// rest of it needs. Each is empty where the response has none.
struct BodyHead {
  int status = 0;
  std::string contentRange;
  std::string entityTag;
  std::string lastModified;
};

struct Request {
  std::string url;
  std::string method = "GET";
  // When the URL holds an address and "Host" a name, the certificate must match that name.
  std::vector<Header> headers;
  std::optional<core::Bytes> body;

  // For the whole exchange, and for a stall. Zero means no limit. A request stalls when this long
  // passes without a byte of its own, or when a stretch of this length, counted from its start
  // and then from the end of the last, brings less than kMinBytesPerSecond a second: its own
  // bytes, or those of everything on its meter. A trickle at one byte a second ends after one
  // stretch, once nothing else on the meter brings more. A request that gets nothing while its
  // meter moves is starved by the others on it, and its error says so.
  std::chrono::milliseconds timeout{};
  std::chrono::milliseconds stallTimeout{};
  // Shared by the requests of one download; each adds its bytes to it.
  std::shared_ptr<ByteMeter> meter;

  BodySink sink;
  // Called once for a successful response, before its first byte reaches the sink, off the main
  // thread. Throwing ends the request as the sink's errors do.
  core::Action<const BodyHead&> onBodyHead;
  std::size_t maxBufferedBody = kMaxBufferedBody;

  // Takes the place of the standard validation. It gets the certificate in DER form, off the main
  // thread, before anything is sent.
  core::Delegate<bool(core::ByteView)> validateCertificate;
};

enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

[[nodiscard]] std::string_view ToString(Result result);

struct Response {
  // Success means a status from 200 to 299 and a complete body.
  Result result = Result::InProgress;
  int status = 0;
  std::string error;
  // No connection was made: the name did not resolve, or the host refused it or could not be
  // reached. Such a failure comes at once, where a host that is reached but silent takes a stall
  // time-out.
  bool isUnreachable = false;
  std::string contentType;
  // Empty when it went to a sink.
  core::Bytes body;
};

// The PEM file that the setting "trustedCertificates" names in the packaged data; without that
// setting the empty path, which stands for the system's. Main thread only.
[[nodiscard]] std::filesystem::path TrustedCertificates();

// The setting "stallTimeout" in whole seconds, at least 1: the stall time-out of bundle downloads,
// and of web requests that have neither a time-out nor a download handler. 60 without the
// setting. Main thread only.
[[nodiscard]] std::chrono::seconds StallTimeout();

// Makes http and https requests one after another on a worker thread, reusing its connections.
// It follows redirects, to those two schemes only.
class Transport {
 public:
  explicit Transport(std::filesystem::path trustedCertificates);

  // Blocks. Every failure is in the result; a stop ends the request at once.
  [[nodiscard]] Response Perform(const Request& request, const std::stop_token& stop);

 private:
  std::filesystem::path _trustedCertificates;
  std::shared_ptr<void> _multi;
};

// One request, on a transport and a thread of its own. Call it on the main thread.
tasks::Task<Response> Send(Request request);

}  // namespace net
