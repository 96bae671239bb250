#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/awaitables/async_complete_operation.h"
#include "foundation/http/net_http_resp.h"
#include "platform/net/web_request.h"
#include "platform/tasks/task.h"

namespace Network {

// One GET or POST whose failure is a value. Main thread only.
//
// It makes two attempts, the second to the address that DnsUtils finds for the host; the
// certificate must match the caller's name either way. When the platform's client cannot cope with
// an attempt, the engine's web request is tried instead and has the last word. Time-outs are whole
// seconds for each attempt. Only a malformed URL throws, as FormatError.
class CustomHttpClient {
 public:
  using Headers = std::vector<net::Header>;
  using JsonOperation = std::shared_ptr<AsyncCompleteOperation<core::Json>>;

  static tasks::Task<NetHttpResp> Get(std::string url, int timeOut, Headers headers = Headers());
  static tasks::Task<NetHttpResp> Post(std::string url, std::optional<std::string> contentType,
                                       std::string body, int timeOut, Headers headers = Headers());

  // The same through a record, which always completes, with the JSON form of the outcome.
  static JsonOperation GetRef(std::string url, int timeOut, Headers headers = Headers());
  static JsonOperation PostRef(std::string url, std::optional<std::string> contentType,
                               std::string body, int timeOut, Headers headers = Headers());

 private:
  struct Call;

  static tasks::Task<NetHttpResp> Send(std::string url, Call call);
  static tasks::Task<net::Uri> CheckReplaceUriHost(net::Uri uri);
  static bool ShouldFallbackToZentuWebRequest(const std::exception_ptr& error);
  static tasks::Task<NetHttpResp> SendByZentuWebRequest(net::Uri uri, std::string srcHost,
                                                        Call call);
  static void TrySetHostHeader(net::WebRequest& request, const std::string& srcHost,
                               const net::Uri& uri);
};

}  // namespace Network
