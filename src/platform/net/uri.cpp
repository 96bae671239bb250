/*
 * Checks and takes apart absolute addresses with libcurl's URL parser. A Uri keeps its text and
 * host; authority and WithHost parse the text again, so no curl handle outlives a call. Parse and
 * Get report curl's error codes as FormatError through Expect.
 */
#include "platform/net/uri.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

#include "platform/core/format.h"

namespace net {
namespace {

using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using CurlText = std::unique_ptr<char, decltype(&curl_free)>;

void Expect(CURLUcode code) {
  if (code != CURLUE_OK) {
    throw core::FormatError(core::Format("Invalid address: {0}", curl_url_strerror(code)));
  }
}

Url Parse(const std::string& text) {
  Url url(curl_url(), curl_url_cleanup);
  // The flag admits schemes that libcurl does not support; text without a scheme still fails, as
  // nothing asks curl to guess one.
  Expect(curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME));
  return url;
}

std::string Get(const Url& url, CURLUPart part) {
  char* text = nullptr;
  Expect(curl_url_get(url.get(), part, &text, 0));
  return CurlText(text, curl_free).get();
}

}  // namespace

Uri::Uri(std::string text) : _text(std::move(text)), _host(Get(Parse(_text), CURLUPART_HOST)) {}

bool Uri::hostIsAddress() const {
  in_addr ignored{};
  return _host.starts_with('[') || inet_pton(AF_INET, _host.c_str(), &ignored) == 1;
}

std::string Uri::authority() const {
  const Url url = Parse(_text);
  char* port = nullptr;
  // With https, port 443 counts as absent and gives the bare host, while 8443 is appended.
  if (curl_url_get(url.get(), CURLUPART_PORT, &port, CURLU_NO_DEFAULT_PORT) != CURLUE_OK)
    return _host;
  return _host + ':' + CurlText(port, curl_free).get();
}

Uri Uri::WithHost(const std::string& host) const {
  const bool needsBrackets = host.find(':') != std::string::npos && !host.starts_with('[');
  const Url url = Parse(_text);
  Expect(curl_url_set(url.get(), CURLUPART_HOST, (needsBrackets ? '[' + host + ']' : host).c_str(),
                      0));
  return Uri(Get(url, CURLUPART_URL));
}

std::string PercentEncode(std::string_view text) {
  // curl_easy_escape takes a length of 0 as a call for strlen, which a string_view need not
  // support.
  if (text.empty()) return {};
  return CurlText(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free)
      .get();
}

}  // namespace net
