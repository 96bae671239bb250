#pragma once

#include <string>
#include <string_view>

namespace net {

// An absolute address with a host.
class Uri {
 public:
  // Throws FormatError for a malformed or relative address.
  explicit Uri(std::string text);

  // An IPv6 address is in brackets.
  [[nodiscard]] const std::string& host() const { return _host; }
  [[nodiscard]] bool hostIsAddress() const;
  // The host, and ":port" when the address names a port other than its scheme's own: what the
  // Host header says.
  [[nodiscard]] std::string authority() const;

  [[nodiscard]] Uri WithHost(const std::string& host) const;
  [[nodiscard]] const std::string& ToString() const { return _text; }

 private:
  std::string _text;
  std::string _host;
};

// For a query value: escapes every byte but letters, digits and "-._~".
[[nodiscard]] std::string PercentEncode(std::string_view text);

}  // namespace net
