#include "foundation/http/custom_http_client.h"

#include <nlohmann/json.hpp>

#include "foundation/http/custom_http_request.h"
#include "foundation/http/dns_utils.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/net/http_client.h"

namespace Network {
namespace {

using core::Format;
using engine::Console;

constexpr int kAttempts = 2;

tasks::Task<> CompleteWith(tasks::Task<NetHttpResp> request,
                           CustomHttpClient::JsonOperation operation) {
  NetHttpResp response;
  try {
    response = co_await request;
  } catch (const std::exception& error) {
    response = NetHttpResp::Faild(Format("{0}", error));
  }
  operation->SetComplete(response.ToJson());
}

CustomHttpClient::JsonOperation AsOperation(tasks::Task<NetHttpResp> request) {
  auto operation = std::make_shared<AsyncCompleteOperation<core::Json>>();
  CompleteWith(std::move(request), operation).Forget();
  return operation;
}

// The caller's name, with the port of the address unless it is the scheme's own.
std::string HostHeader(const net::Uri& uri, const std::string& srcHost) {
  return uri.WithHost(srcHost).authority();
}

}  // namespace

core::Json NetHttpResp::ToJson() const {
  const auto orNull = [](const auto& text) { return text ? core::Json(*text) : core::Json(); };
  return {{"successed", successed}, {"errMsg", orNull(errMsg)}, {"respText", orNull(respText)}};
}

struct CustomHttpClient::Call {
  std::string method;
  int timeOut = 0;
  Headers headers;
  std::optional<std::string> contentType;
  std::optional<core::Bytes> body;

  [[nodiscard]] net::Request To(const net::Uri& uri, const std::string& srcHost) const {
    net::Request request{
        .url = uri.ToString(),
        .method = method,
        .headers = {{"Host", HostHeader(uri, srcHost)}},
        .body = body,
        .timeout = std::chrono::seconds(timeOut),
    };
    if (body) {
      request.headers.emplace_back("Content-Type",
                                   contentType.value_or("text/plain") + "; charset=utf-8");
    }
    request.headers.insert(request.headers.end(), headers.begin(), headers.end());
    return request;
  }
};

tasks::Task<NetHttpResp> CustomHttpClient::Get(std::string url, int timeOut, Headers headers) {
  return Send(std::move(url), {"GET", timeOut, std::move(headers)});
}

tasks::Task<NetHttpResp> CustomHttpClient::Post(std::string url,
                                                std::optional<std::string> contentType,
                                                std::string body, int timeOut, Headers headers) {
  return Send(std::move(url),
              {"POST", timeOut, std::move(headers), std::move(contentType), core::ToBytes(body)});
}

CustomHttpClient::JsonOperation CustomHttpClient::GetRef(std::string url, int timeOut,
                                                         Headers headers) {
  return AsOperation(Get(std::move(url), timeOut, std::move(headers)));
}

CustomHttpClient::JsonOperation CustomHttpClient::PostRef(std::string url,
                                                          std::optional<std::string> contentType,
                                                          std::string body, int timeOut,
                                                          Headers headers) {
  return AsOperation(
      Post(std::move(url), std::move(contentType), std::move(body), timeOut, std::move(headers)));
}

tasks::Task<NetHttpResp> CustomHttpClient::Send(std::string url, Call call) {
  net::Uri uri(url);
  const std::string srcHost = uri.host();
  std::exception_ptr failure;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (attempt > 1) uri = co_await CheckReplaceUriHost(uri);
    try {
      const auto text = net::FetchText(call.To(uri, srcHost));
      co_return NetHttpResp::Successed(co_await text);
    } catch (const core::Error&) {
      failure = std::current_exception();
    }
    if (ShouldFallbackToZentuWebRequest(failure)) {
      const auto fallback = SendByZentuWebRequest(uri, srcHost, call);
      co_return co_await fallback;
    }
  }
  co_return NetHttpResp::Faild(Format("{0}", failure));
}

tasks::Task<net::Uri> CustomHttpClient::CheckReplaceUriHost(net::Uri uri) {
  if (!DnsUtils::IsEnableCustomDns() || uri.hostIsAddress()) co_return uri;
  const std::optional<std::string> address = co_await DnsUtils::GetFirstHostEntry(uri.host());
  if (address) {
    engine::Guarded([&] {
      uri = uri.WithHost(*address);
      Console::Log(Format("CheckReplaceUriHost uri:{0}", uri));
    });
  } else {
    Console::Log(Format("CheckReplaceUriHost {0} failed", uri));
  }
  co_return uri;
}

bool CustomHttpClient::ShouldFallbackToZentuWebRequest(const std::exception_ptr& error) {
  return Format("{0}", error).find(net::kIllegalByteSequence) != std::string::npos;
}

tasks::Task<NetHttpResp> CustomHttpClient::SendByZentuWebRequest(net::Uri uri, std::string srcHost,
                                                                 Call call) {
  CustomHttpRequest request(uri, call.method);
  request.timeout = call.timeOut;
  TrySetHostHeader(request, srcHost, uri);
  for (const auto& [name, value] : call.headers) request.SetRequestHeader(name, value);
  if (call.body) {
    request.uploadHandler = call.body;
    request.SetRequestHeader("Content-Type", call.contentType.value_or("application/json"));
  }
  try {
    co_await request.Send();
    co_return NetHttpResp::Successed(request.text());
  } catch (const net::WebRequestError&) {
    co_return NetHttpResp::Faild(Format("error: {0}, httpError {1}, {2}", request.responseCode(),
                                        request.result(), request.error()));
  }
}

void CustomHttpClient::TrySetHostHeader(net::WebRequest& request, const std::string& srcHost,
                                        const net::Uri& uri) {
  if (srcHost.empty() || core::EqualsIgnoreCase(srcHost, uri.host())) return;
  try {
    request.SetRequestHeader("Host", HostHeader(uri, srcHost));
  } catch (const core::ArgumentError& error) {
    Console::LogWarning(
        Format("Set Host header failed: {0}, uri:{1}, error:{2}", srcHost, uri, error.what()));
  }
}

}  // namespace Network
