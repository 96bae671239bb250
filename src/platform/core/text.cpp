/*
 * Cuts, compares and converts texts byte by byte, with no locale and no Unicode tables. ToUtf16
 * eats its view from the front through TakeCodePoint, and ToUtf8 joins surrogate pairs and writes
 * through AppendCodePoint, so both put U+FFFD where the input is malformed. Bytes below 0x80 never
 * occur inside a longer UTF-8 sequence, so cutting at an ASCII separator leaves letters whole.
 */
#include "platform/core/text.h"

#include <algorithm>

namespace core {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

char Lower(char letter) {
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Needs a text that is not empty, and takes at least one byte, so a loop over it ends. A byte that
// should continue the sequence but does not stays in the text: E2 41 gives U+FFFD and then "A".
char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
  // anything above 0xF4 would pass 0x10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return kReplacement;

  const int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t code = lead & (0x3F >> following);
  for (int i = 0; i < following; ++i) {
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 where three bytes begin.
  constexpr char32_t kLowest[] = {0, 0x80, 0x800, 0x10000};
  return code < kLowest[following] || code > 0x10FFFF || IsSurrogate(code) ? kReplacement : code;
}

void AppendCodePoint(std::string& text, char32_t code) {
  const int following = code >= 0x10000 ? 3 : code >= 0x800 ? 2 : code >= 0x80 ? 1 : 0;
  constexpr char32_t kLead[] = {0, 0xC0, 0xE0, 0xF0};
  // 0x20AC has two following bytes: the lead is 0xE0 | 0x2, then come 0x82 and 0xAC.
  text += static_cast<char>(kLead[following] | code >> (6 * following));
  for (int i = following - 1; i >= 0; --i) {
    text += static_cast<char>(0x80 | (code >> (6 * i) & 0x3F));
  }
}

}  // namespace

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  // In a blank text nothing is found, and npos + 1 wraps to 0, which gives an empty view.
  return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t end = text.find(separator);
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::pair<std::string_view, std::string_view> SplitOnce(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + 1)};
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    // Compares addresses rather than contents, so an empty first piece is still followed by a
    // separator.
    if (&piece != pieces.data()) text += separator;
    text += piece;
  }
  return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would be found at 0 forever without shortening the text.
  if (from.empty()) return std::string(text);
  std::string result;
  while (true) {
    const std::size_t at = text.find(from);
    result += text.substr(0, at);
    if (at == std::string_view::npos) return result;
    result += to;
    text.remove_prefix(at + from.size());
  }
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), Lower);
  return lower;
}

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
  return std::ranges::equal(left, right, {}, Lower, Lower);
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  while (!text.empty()) {
    const char32_t code = TakeCodePoint(text);
    if (code < 0x10000) {
      units += static_cast<char16_t>(code);
    } else {
      // 0x1F600 less 0x10000 is 0xF600; its upper bits give 0xD83D and its lower ten 0xDE00.
      units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
  }
  return units;
}

std::string ToUtf8(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    // Only a high surrogate directly before a low one makes a pair; one standing alone is replaced
    // below.
    if ((code & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
      code = 0x10000 + ((code & 0x3FF) << 10) + (text[++i] & 0x3FF);
    }
    AppendCodePoint(bytes, IsSurrogate(code) ? kReplacement : code);
  }
  return bytes;
}

}  // namespace core
