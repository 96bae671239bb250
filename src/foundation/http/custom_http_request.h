#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/net/web_request.h"

namespace Network {

// Gets a server's certificate in DER form, off the main thread, and says whether to accept it.
using CertificateCallback = core::Delegate<bool(core::ByteView)>;

// Lets a callback judge the certificate. Without one, the standard validation does.
class UnSafeCertificateHandler : public net::CertificateHandler {
 public:
  explicit UnSafeCertificateHandler(CertificateCallback callback = nullptr)
      : validateCertificate(std::move(callback)) {}

  [[nodiscard]] bool decides() const override { return static_cast<bool>(validateCertificate); }
  [[nodiscard]] bool ValidateCertificate(core::ByteView certificateData) const override {
    return validateCertificate && validateCertificate(certificateData);
  }

  const CertificateCallback validateCertificate;
};

// A web request, created in any of its ways, whose certificate the game logic may judge.
class CustomHttpRequest : public net::WebRequest {
 public:
  // A request keeps the value that this has when it is created.
  static inline CertificateCallback validateCertificate;

  template <class... Args>
    requires std::is_constructible_v<WebRequest, Args...>
  explicit CustomHttpRequest(Args... args) : WebRequest(std::move(args)...) {
    certificateHandler = std::make_shared<UnSafeCertificateHandler>(validateCertificate);
  }
};

}  // namespace Network
