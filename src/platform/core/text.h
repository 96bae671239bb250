#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Texts are UTF-8. Letter case and white space are those of ASCII. Results that are views point
// into the argument.
namespace core {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[nodiscard]] std::string_view Trim(std::string_view text);
[[nodiscard]] std::string_view WithoutByteOrderMark(std::string_view text);

// Keeps empty pieces, so there is always one more piece than there are separators.
[[nodiscard]] std::vector<std::string_view> Split(std::string_view text, char separator);

// What stands before and after the first separator; without one, the text and nothing.
[[nodiscard]] std::pair<std::string_view, std::string_view> SplitOnce(std::string_view text,
                                                                      char separator);

[[nodiscard]] std::string Join(std::span<const std::string> pieces, std::string_view separator);
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from,
                                     std::string_view to);

[[nodiscard]] std::string ToLower(std::string_view text);
[[nodiscard]] bool EqualsIgnoreCase(std::string_view left, std::string_view right);

// What is not well formed becomes U+FFFD.
[[nodiscard]] std::u16string ToUtf16(std::string_view text);
[[nodiscard]] std::string ToUtf8(std::u16string_view text);

// A whole number with an optional sign and surrounding white space. Nothing for any other text,
// and for a number that does not fit.
template <std::integral Integer>
[[nodiscard]] std::optional<Integer> ParseInteger(std::string_view text, int base = 10) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Integer value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace core
