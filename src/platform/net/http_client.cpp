#include "platform/net/http_client.h"

#include <iconv.h>

#include <cstdint>

#include "platform/core/scope_exit.h"
#include "platform/core/text.h"

namespace net {
namespace {

std::string CharacterSetOf(std::string_view contentType) {
  for (const std::string_view parameter : core::Split(contentType, ';')) {
    const auto [name, value] = core::SplitOnce(core::Trim(parameter), '=');
    if (core::EqualsIgnoreCase(name, "charset"))
      return core::ReplaceAll(core::ToLower(value), "\"", "");
  }
  return "utf-8";
}

std::string ConvertToUtf8(std::string text, const std::string& characterSet) {
  if (characterSet == "utf-8") return text;
  iconv_t converter = iconv_open("UTF-8", characterSet.c_str());
  if (reinterpret_cast<std::intptr_t>(converter) == -1) {
    throw HttpRequestError(std::string(kIllegalByteSequence));
  }
  const core::ScopeExit close([converter] { iconv_close(converter); });

  std::string converted(4 * text.size(), '\0');
  char* in = text.data();
  char* out = converted.data();
  std::size_t inLeft = text.size();
  std::size_t outLeft = converted.size();
  iconv(converter, &in, &inLeft, &out, &outLeft);
  if (inLeft > 0) throw HttpRequestError(std::string(kIllegalByteSequence));
  converted.resize(converted.size() - outLeft);
  return converted;
}

}  // namespace

tasks::Task<std::string> FetchText(Request request) {
  if (request.timeout.count() <= 0)
    throw core::ArgumentOutOfRangeError("The time-out must be positive");
  for (const Header& header : request.headers) CheckHeader(header);

  const tasks::Task<Response> exchange = Send(std::move(request));
  const Response response = co_await exchange;
  if (response.result != Result::Success) throw HttpRequestError(response.error);
  const std::string text =
      ConvertToUtf8(std::string(core::AsText(response.body)), CharacterSetOf(response.contentType));
  co_return core::WithoutByteOrderMark(text);
}

}  // namespace net
