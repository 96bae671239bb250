#include "platform/net/transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/core/format.h"
#include "platform/core/scope_exit.h"
#include "platform/core/text.h"
#include "platform/engine/application.h"
#include "platform/engine/settings.h"
#include "platform/net/uri.h"
#include "platform/tasks/run_on_thread.h"

namespace net {
namespace {

using std::chrono::steady_clock;

constexpr long kMaxRedirects = 16;
constexpr long kReceiveBufferSize = 256 * 1024;
constexpr int kPollMilliseconds = 100;

// "60 s", or "0.5 s".
std::string SecondsText(std::chrono::milliseconds time) {
  const auto count = time.count();
  return count % 1000 == 0 ? core::Format("{0} s", count / 1000)
                           : core::Format("{0}.{1} s", count / 1000,
                                          core::Format("{0}", 1000 + count % 1000).substr(1));
}

class TextList {
 public:
  void Add(const std::string& text) {
    _list.reset(curl_slist_append(_list.release(), text.c_str()));
  }
  [[nodiscard]] curl_slist* get() const { return _list.get(); }

 private:
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> _list{nullptr, curl_slist_free_all};
};

// One request on its libcurl handle.
class Transfer {
 public:
  Transfer(const Request& request, const std::filesystem::path& trustedCertificates)
      : _request(request) {
    SetTarget();
    SetContent();
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    Set(CURLOPT_NOSIGNAL, 1L);
    // The system's resolver cannot be interrupted, and a stop must not wait for it.
    Set(CURLOPT_QUICK_EXIT, 1L);
    Set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    Set(CURLOPT_ERRORBUFFER, _errorText.data());
    Set(CURLOPT_WRITEFUNCTION, &OnBody);
    Set(CURLOPT_WRITEDATA, this);
    if (!trustedCertificates.empty()) {
      Set(CURLOPT_CAINFO, trustedCertificates.c_str());
      Set(CURLOPT_CAPATH, nullptr);
    }
    if (request.validateCertificate) {
      Set(CURLOPT_SSL_VERIFYHOST, 0L);
      Set(CURLOPT_SSL_CTX_FUNCTION, &OnTlsContext);
      Set(CURLOPT_SSL_CTX_DATA, this);
    }
  }

  [[nodiscard]] CURL* handle() const { return _handle.get(); }

  // Why the request has stalled, if it has. Each call may close a stretch.
  [[nodiscard]] std::optional<std::string> StallReason() {
    const auto window = _request.stallTimeout;
    if (window.count() <= 0) return std::nullopt;
    const steady_clock::time_point now = steady_clock::now();
    if (now - _progressedAt >= window) {
      const std::uint64_t others = countedBytes() - _countedAtProgress;
      if (others >= Floor(window)) {
        return core::Format(
            "Timed out: this connection got no byte for {0} while the download's other "
            "connections received {1} bytes; they took the whole line, or the server has stopped "
            "sending on this one",
            SecondsText(window), others);
      }
      return "Timed out: the server has stopped sending";
    }
    if (now - _windowStartedAt < window) return std::nullopt;
    const std::uint64_t counted = countedBytes();
    const bool isTooSlow = counted - _windowStartCount < Floor(window);
    _windowStartedAt = now;
    _windowStartCount = counted;
    if (!isTooSlow) return std::nullopt;
    return core::Format("Timed out: the server sends less than {0} bytes a second",
                        kMinBytesPerSecond);
  }

  Response Fail(Result result, std::string error, bool isUnreachable = false) {
    _response.result = result;
    _response.isUnreachable = isUnreachable;
    _response.status = status();
    _response.error = std::move(error);
    return std::move(_response);
  }

  Response Finish(CURLcode code) {
    if (_bodyError) return Fail(Result::DataProcessingError, *_bodyError);
    if (code != CURLE_OK) {
      const bool isUnreachable = code == CURLE_COULDNT_RESOLVE_HOST ||
                                 code == CURLE_COULDNT_RESOLVE_PROXY ||
                                 code == CURLE_COULDNT_CONNECT;
      return Fail(Result::ConnectionError,
                  _errorText[0] ? _errorText.data() : curl_easy_strerror(code), isUnreachable);
    }
    if (!hasSuccessStatus()) return Fail(Result::ProtocolError, core::Format("HTTP {0}", status()));
    try {
      ReportBodyHead();
    } catch (...) {
      return Fail(Result::DataProcessingError,
                  core::ErrorReport::Of(std::current_exception()).message);
    }
    const char* contentType = nullptr;
    curl_easy_getinfo(handle(), CURLINFO_CONTENT_TYPE, &contentType);
    _response.contentType = contentType ? contentType : "";
    _response.result = Result::Success;
    _response.status = status();
    return std::move(_response);
  }

 private:
  template <class Value>
  void Set(CURLoption option, Value value) {
    const CURLcode code = curl_easy_setopt(handle(), option, value);
    if (code != CURLE_OK) throw core::InvalidOperationError(curl_easy_strerror(code));
  }

  // libcurl validates the name in its URL, so it is given the name and told where to connect.
  void SetTarget() {
    Uri uri(_request.url);
    const auto host = std::ranges::find_if(_request.headers, [](const Header& header) {
      return core::EqualsIgnoreCase(header.first, "Host");
    });
    if (host != _request.headers.end() && uri.hostIsAddress()) {
      const std::string name = Uri("http://" + host->second).host();
      _routes.Add(name + "::" + uri.host() + ':');
      Set(CURLOPT_CONNECT_TO, _routes.get());
      uri = uri.WithHost(name);
    }
    Set(CURLOPT_URL, uri.ToString().c_str());
  }

  void SetContent() {
    for (const Header& header : _request.headers) {
      CheckHeader(header);
      // "Name:" would remove the header; "Name;" is libcurl's way to send it empty.
      _headers.Add(header.first + (header.second.empty() ? ";" : ": " + header.second));
    }
    _headers.Add("Expect:");
    Set(CURLOPT_HTTPHEADER, _headers.get());

    if (_request.body || _request.method == "POST") {
      const bool isEmpty = !_request.body || _request.body->empty();
      Set(CURLOPT_POSTFIELDSIZE_LARGE,
          static_cast<curl_off_t>(isEmpty ? 0 : _request.body->size()));
      Set(CURLOPT_POSTFIELDS, isEmpty ? "" : core::AsText(*_request.body).data());
    }
    if (_request.method == "HEAD") {
      Set(CURLOPT_NOBODY, 1L);
    } else if (_request.method != "POST" && (_request.body || _request.method != "GET")) {
      Set(CURLOPT_CUSTOMREQUEST, _request.method.c_str());
    }
  }

  [[nodiscard]] int status() const {
    long code = 0;
    curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
  }

  [[nodiscard]] bool hasSuccessStatus() const { return status() / 100 == 2; }

  // What the stall floor is judged on.
  [[nodiscard]] std::uint64_t countedBytes() const {
    return _request.meter ? _request.meter->load() : _ownBytes;
  }

  // The fewest bytes that a stall time-out must bring.
  static std::uint64_t Floor(std::chrono::milliseconds window) {
    return static_cast<std::uint64_t>(kMinBytesPerSecond * window.count() / 1000);
  }

  [[nodiscard]] std::string HeaderValue(const char* name) const {
    curl_header* header = nullptr;
    const CURLHcode found = curl_easy_header(handle(), name, 0, CURLH_HEADER, -1, &header);
    return found == CURLHE_OK && header->value ? header->value : "";
  }

  void ReportBodyHead() {
    if (_isHeadReported || !_request.onBodyHead) return;
    _isHeadReported = true;
    _request.onBodyHead({.status = status(),
                         .contentRange = HeaderValue("Content-Range"),
                         .entityTag = HeaderValue("ETag"),
                         .lastModified = HeaderValue("Last-Modified")});
  }

  void Receive(core::ByteView bytes) {
    if (_request.sink && hasSuccessStatus()) {
      ReportBodyHead();
      _request.sink(bytes);
    } else if (bytes.size() > _request.maxBufferedBody - _response.body.size()) {
      throw core::IoError(hasSuccessStatus() ? core::Format("The response is longer than {0} bytes",
                                                            _request.maxBufferedBody)
                                             : core::Format("HTTP {0}", status()));
    } else {
      _response.body.insert(_response.body.end(), bytes.begin(), bytes.end());
    }
    _progressedAt = steady_clock::now();
    _ownBytes += bytes.size();
    if (_request.meter) *_request.meter += bytes.size();
    _countedAtProgress = countedBytes();
  }

  static std::size_t OnBody(char* data, std::size_t, std::size_t size, void* transfer) {
    auto& self = *static_cast<Transfer*>(transfer);
    try {
      self.Receive(core::AsBytes({data, size}));
      return size;
    } catch (...) {
      self._bodyError = core::ErrorReport::Of(std::current_exception()).message;
      return CURL_WRITEFUNC_ERROR;
    }
  }

  static CURLcode OnTlsContext(CURL*, void* context, void* transfer) {
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(context), &OnCertificate, transfer);
    return CURLE_OK;
  }

  static int OnCertificate(X509_STORE_CTX* store, void* transfer) {
    unsigned char* der = nullptr;
    const int size = i2d_X509(X509_STORE_CTX_get0_cert(store), &der);
    const core::ScopeExit release([der] { OPENSSL_free(der); });
    auto& self = *static_cast<Transfer*>(transfer);
    try {
      if (size > 0 && self._request.validateCertificate({der, static_cast<std::size_t>(size)}))
        return 1;
    } catch (...) {
      self._bodyError = core::ErrorReport::Of(std::current_exception()).message;
    }
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
  }

  const Request& _request;
  Response _response;
  std::optional<std::string> _bodyError;
  steady_clock::time_point _progressedAt = steady_clock::now();
  steady_clock::time_point _windowStartedAt = _progressedAt;
  std::uint64_t _ownBytes = 0;
  std::uint64_t _windowStartCount = countedBytes();
  std::uint64_t _countedAtProgress = _windowStartCount;
  bool _isHeadReported = false;
  std::array<char, CURL_ERROR_SIZE> _errorText{};
  TextList _headers;
  TextList _routes;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _handle{curl_easy_init(), curl_easy_cleanup};
};

Response Drive(CURLM* multi, Transfer& transfer, const std::stop_token& stop) {
  curl_multi_add_handle(multi, transfer.handle());
  const core::ScopeExit remove([&] { curl_multi_remove_handle(multi, transfer.handle()); });
  const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
  while (!stop.stop_requested()) {
    int count = 0;
    const CURLMcode code = curl_multi_perform(multi, &count);
    if (code != CURLM_OK) return transfer.Fail(Result::ConnectionError, curl_multi_strerror(code));
    if (const CURLMsg* done = curl_multi_info_read(multi, &count)) {
      return transfer.Finish(done->data.result);
    }
    if (std::optional<std::string> reason = transfer.StallReason()) {
      return transfer.Fail(Result::ConnectionError, std::move(*reason));
    }
    curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  return transfer.Fail(Result::ConnectionError, "The request was stopped");
}

CURLM* NewMultiHandle() {
  [[maybe_unused]] static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
  return curl_multi_init();
}

}  // namespace

void CheckHeader(const Header& header) {
  using namespace std::string_view_literals;
  const auto& [name, value] = header;
  if (name.empty() || name.find_first_of("\r\n\0: "sv) != std::string::npos ||
      value.find_first_of("\r\n\0"sv) != std::string::npos) {
    throw core::ArgumentError("A header's name or value holds a character that is not allowed");
  }
}

std::string_view ToString(Result result) {
  constexpr std::array kNames = {"InProgress", "Success", "ConnectionError", "ProtocolError",
                                 "DataProcessingError"};
  return kNames.at(static_cast<std::size_t>(result));
}

std::filesystem::path TrustedCertificates() {
  const std::string file = engine::Settings::GetString("trustedCertificates", "");
  return file.empty() ? std::filesystem::path() : engine::Application::info().dataPath / file;
}

std::chrono::seconds StallTimeout() {
  constexpr std::int64_t kDefaultSeconds = 60;
  return std::chrono::seconds(
      std::max<std::int64_t>(1, engine::Settings::GetInteger("stallTimeout", kDefaultSeconds)));
}

Transport::Transport(std::filesystem::path trustedCertificates)
    : _trustedCertificates(std::move(trustedCertificates)),
      _multi(NewMultiHandle(), curl_multi_cleanup) {}

Response Transport::Perform(const Request& request, const std::stop_token& stop) {
  try {
    Transfer transfer(request, _trustedCertificates);
    return Drive(_multi.get(), transfer, stop);
  } catch (const core::Error& error) {
    return {.result = Result::ConnectionError, .error = error.what()};
  }
}

tasks::Task<Response> Send(Request request) {
  return tasks::RunOnThread(
      [request = std::move(request), trusted = TrustedCertificates()](const std::stop_token& stop) {
        return Transport(trusted).Perform(request, stop);
      });
}

}  // namespace net
