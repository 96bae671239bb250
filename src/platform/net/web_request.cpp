/*
 * Runs a request and leaves its outcome in a Response that the WebRequest and the running task
 * share. WebRequest::Send copies the public fields into a Request; Fetch passes it to the
 * transport, or for a file address reads the file on another thread. Exchange stores the answer,
 * then throws WebRequestError if it is not a success.
 */
#include "platform/net/web_request.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/tasks/run_on_thread.h"

namespace net {
namespace {

constexpr std::string_view kFileScheme = "file://";

Response ReadLocalFile(const Request& request) {
  const std::filesystem::path path = request.url.substr(kFileScheme.size());
  // The error_code overload does not throw, so a path that cannot be examined answers 404, as a
  // missing file or a folder does.
  if (std::error_code ignored; !std::filesystem::is_regular_file(path, ignored)) {
    return {.result = Result::ProtocolError, .status = 404, .error = "No file " + path.string()};
  }
  try {
    // A body that is kept has the bound that it has over the network.
    const std::uint64_t limit = request.sink ? UINT64_MAX - 1 : request.maxBufferedBody;
    Response response{
        .result = Result::Success, .status = 200, .body = core::ReadFile(path, limit)};
    // The exchange leaves response.body empty, as Response promises for a body that went to a
    // sink. A std::exception from the sink is caught below and becomes a DataProcessingError.
    if (request.sink) request.sink(std::exchange(response.body, {}));
    return response;
  } catch (const core::Error& error) {
    return {.result = Result::DataProcessingError, .error = error.what()};
  } catch (const std::exception& error) {
    return {.result = Result::DataProcessingError,
            .error = core::Format("Cannot read {0}: {1}", path.string(),
                                  core::ErrorReport::Of(error).summary)};
  }
}

tasks::Task<Response> Fetch(Request request) {
  if (!request.url.starts_with(kFileScheme)) return Send(std::move(request));
  return tasks::RunOnThread([request = std::move(request)] { return ReadLocalFile(request); });
}

// The coroutine holds both parameters by value, so it never touches the WebRequest and can outlive
// it.
tasks::Task<> Exchange(Request request, std::shared_ptr<Response> response) {
  const tasks::Task<Response> fetch = Fetch(std::move(request));
  *response = co_await fetch;
  if (response->result != Result::Success) throw WebRequestError(response->error);
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method, BodySink downloadHandler,
                       std::optional<core::Bytes> uploadHandler)
    : url(std::move(url)),
      method(std::move(method)),
      downloadHandler(std::move(downloadHandler)),
      uploadHandler(std::move(uploadHandler)) {}

WebRequest::WebRequest(const Uri& uri, std::string method, BodySink downloadHandler,
                       std::optional<core::Bytes> uploadHandler)
    : WebRequest(uri.ToString(), std::move(method), std::move(downloadHandler),
                 std::move(uploadHandler)) {}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  Header header(std::move(name), std::move(value));
  // Checked before the old value is erased, so a rejected header leaves the list unchanged.
  CheckHeader(header);
  std::erase_if(_headers,
                [&](const Header& old) { return core::EqualsIgnoreCase(old.first, header.first); });
  _headers.push_back(std::move(header));
}

tasks::Task<> WebRequest::Send() {
  Request request{
      .url = url,
      .method = method,
      .headers = _headers,
      .body = uploadHandler,
      .timeout = std::chrono::seconds(std::max(timeout, 0)),
      .sink = downloadHandler,
  };
  // A timeout of 30 sets no stall limit; 0 or -5 without a download handler sets StallTimeout();
  // with a handler and no timeout, neither limit applies.
  if (timeout <= 0 && !downloadHandler) request.stallTimeout = StallTimeout();
  if (certificateHandler && certificateHandler->decides()) {
    request.validateCertificate = {certificateHandler, &CertificateHandler::ValidateCertificate};
  }
  return Exchange(std::move(request), _response);
}

std::string WebRequest::text() const {
  return std::string(core::WithoutByteOrderMark(core::AsText(data())));
}

}  // namespace net
