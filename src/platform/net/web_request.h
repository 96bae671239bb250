#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/error.h"
#include "platform/net/transport.h"
#include "platform/net/uri.h"

namespace net {

struct WebRequestError : core::Error {
  using Error::Error;
};

// Lets a request's owner judge the server's certificate.
class CertificateHandler {
 public:
  virtual ~CertificateHandler() = default;

  // False leaves the certificate to the standard validation.
  [[nodiscard]] virtual bool decides() const = 0;
  // Gets the certificate in DER form, off the main thread.
  [[nodiscard]] virtual bool ValidateCertificate(core::ByteView certificateData) const = 0;
};

// The engine's request for http, https and file addresses. Main thread only.
//
// A file address is "file://" and a path as it stands; it answers 200 or 404. Without a download
// handler the body is kept in memory, up to kMaxBufferedBody.
class WebRequest {
 public:
  WebRequest() = default;
  explicit WebRequest(std::string url, std::string method = "GET",
                      BodySink downloadHandler = nullptr,
                      std::optional<core::Bytes> uploadHandler = std::nullopt);
  explicit WebRequest(const Uri& uri, std::string method = "GET",
                      BodySink downloadHandler = nullptr,
                      std::optional<core::Bytes> uploadHandler = std::nullopt);

  std::string url;
  std::string method = "GET";
  BodySink downloadHandler;
  std::optional<core::Bytes> uploadHandler;
  std::shared_ptr<const CertificateHandler> certificateHandler;
  // In seconds; 0 means none. A request with neither this nor a download handler still fails when
  // it stalls, after StallTimeout().
  int timeout = 0;

  // Replaces an earlier value. Throws ArgumentError for a line break in either text.
  void SetRequestHeader(std::string name, std::string value);

  // Throws WebRequestError unless the request succeeds; what follows stays readable either way.
  // The request may be destroyed while it is under way.
  tasks::Task<> Send();

  [[nodiscard]] Result result() const { return _response->result; }
  [[nodiscard]] int responseCode() const { return _response->status; }
  [[nodiscard]] const std::string& error() const { return _response->error; }
  [[nodiscard]] const core::Bytes& data() const { return _response->body; }
  // The body as UTF-8, without its byte-order mark.
  [[nodiscard]] std::string text() const;

 private:
  std::vector<Header> _headers;
  std::shared_ptr<Response> _response = std::make_shared<Response>();
};

}  // namespace net
