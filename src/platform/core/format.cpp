#include "platform/core/format.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/text.h"

namespace core {
namespace {

// Format texts can come from a file, and must not be able to ask for gigabytes.
constexpr int kMaxWidth = 1000;

int ParseCount(std::string_view text, int lowest) {
  const std::optional<int> count = ParseInteger<int>(text);
  if (!count || *count < lowest || *count > kMaxWidth) {
    throw FormatError("\"" + std::string(text) + "\" is not a valid number in a format text");
  }
  return *count;
}

template <class Number>
std::string Fixed(Number value, std::size_t digits, std::size_t decimals) {
  std::string text;
  if constexpr (std::integral<Number>) {
    text = fmt::format("{}{:.<{}}{:0<{}}", value, "", decimals > 0 ? 1 : 0, "", decimals);
  } else {
    text = fmt::format("{:.{}f}", value, decimals);
  }
  const std::size_t sign = text.starts_with('-') ? 1 : 0;
  const std::size_t written = std::min(text.find('.'), text.size()) - sign;
  if (written < digits) text.insert(sign, digits - written, '0');
  return text;
}

template <class Number>
std::string NumberText(Number value, std::string_view format) {
  if (format.empty()) return fmt::format("{}", value);

  const std::size_t point = format.find('.');
  if (format.find_first_not_of("0.") == std::string_view::npos && point == format.rfind('.')) {
    const bool hasPoint = point != std::string_view::npos;
    return Fixed(value, hasPoint ? point : format.size(), hasPoint ? format.size() - point - 1 : 0);
  }

  const char kind = format.front();
  const auto count = [&](int usual) {
    return format.size() > 1 ? ParseCount(format.substr(1), 0) : usual;
  };
  if (kind == 'F' || kind == 'f') return Fixed(value, 1, count(2));
  if constexpr (std::integral<Number>) {
    if (kind == 'D' || kind == 'd') return Fixed(value, count(1), 0);
    if (kind == 'X') return fmt::format("{:0{}X}", static_cast<std::uint64_t>(value), count(1));
    if (kind == 'x') return fmt::format("{:0{}x}", static_cast<std::uint64_t>(value), count(1));
  }
  throw FormatError("Unknown number format \"" + std::string(format) + "\"");
}

std::string FillPlaceholder(std::string_view placeholder, std::span<const FormatArg> args) {
  const auto [head, format] = SplitOnce(placeholder, ':');
  const auto [indexText, alignmentText] = SplitOnce(head, ',');

  const auto index = static_cast<std::size_t>(ParseCount(indexText, 0));
  if (index >= args.size()) {
    throw FormatError(
        fmt::format("The format text asks for argument {} of {}", index, args.size()));
  }
  std::string text = args[index].Text(format);

  if (indexText.size() == head.size()) return text;
  const int alignment = ParseCount(alignmentText, -kMaxWidth);
  const auto width = static_cast<std::size_t>(std::abs(alignment));
  const std::size_t length = ToUtf16(text).size();
  if (length < width) text.insert(alignment < 0 ? text.size() : 0, width - length, ' ');
  return text;
}

}  // namespace

std::string FormatArg::Text(std::string_view format) const {
  return std::visit(
      [&]<class T>(const T& value) -> std::string {
        if constexpr (std::is_arithmetic_v<T>) {
          return NumberText(value, format);
        } else if constexpr (std::same_as<T, std::string>) {
          return value;
        } else {
          return {};
        }
      },
      _value);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
  std::string text;
  while (true) {
    const std::size_t brace = format.find_first_of("{}");
    text += format.substr(0, brace);
    if (brace == std::string_view::npos) return text;
    format.remove_prefix(brace);

    if (format.size() > 1 && format[0] == format[1]) {
      text += format[0];
      format.remove_prefix(2);
      continue;
    }
    const std::size_t end = format.find('}');
    if (end == 0 || end == std::string_view::npos) {
      throw FormatError("The format text has an unpaired brace");
    }
    text += FillPlaceholder(format.substr(1, end - 1), args);
    format.remove_prefix(end + 1);
  }
}

}  // namespace core
