#include "bridges/sdk/secret_mask.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "platform/core/json.h"
#include "platform/core/text.h"

namespace SDK {
namespace {

constexpr std::string_view kMask = "***";
constexpr std::string_view kBlanks = " \t\r\n";

// A remembered secret shorter than this is hidden only where it is a whole value: "1" would take
// every number with it.
constexpr std::size_t kShortestHiddenAnywhere = 6;

// The members that carry the login token, under any name that ends in "token", and redemption
// codes.
struct SecretName {
  std::string_view name;
  bool mayEndALongerName;
};
constexpr SecretName kSecretNames[] = {{"token", true}, {"key_code", false}};

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Walks over what follows a name.
class Cursor {
 public:
  Cursor(std::string_view text, std::size_t position) : _text(text), _position(position) {}

  [[nodiscard]] std::size_t position() const { return _position; }
  [[nodiscard]] bool IsAt(std::string_view characters) const {
    return _position < _text.size() && characters.find(_text[_position]) != std::string_view::npos;
  }

  bool Skip(std::string_view characters) {
    const std::size_t start = _position;
    while (IsAt(characters)) ++_position;
    return _position != start;
  }

  void SkipTo(std::string_view characters) {
    _position = std::min(_text.find_first_of(characters, _position), _text.size());
  }

  // A quote with the backslashes before it, which JSON inside a JSON text has. Empty without one.
  std::string_view TakeQuote() {
    const std::size_t start = _position;
    Skip("\\");
    _position = IsAt("\"'") ? _position + 1 : start;
    return _text.substr(start, _position - start);
  }

  // Stops at the closing quote, or at the end of a text that was cut short.
  void SkipToClosing(std::string_view quote) {
    for (; _position < _text.size(); ++_position) {
      if (_text[_position - 1] != '\\' && _text.substr(_position).starts_with(quote)) return;
    }
  }

 private:
  std::string_view _text;
  std::size_t _position;
};

struct Range {
  std::size_t begin;
  std::size_t end;
};

std::optional<Range> FindValue(Cursor cursor) {
  const bool isNameQuoted = !cursor.TakeQuote().empty();
  cursor.Skip(kBlanks);
  const bool hasSeparator = cursor.Skip(":=");
  if (!hasSeparator && !isNameQuoted) return std::nullopt;
  cursor.Skip(kBlanks);

  const std::string_view quote = cursor.TakeQuote();
  const std::size_t begin = cursor.position();
  if (!quote.empty()) {
    cursor.SkipToClosing(quote);
  } else {
    // There is no telling where a broken list or object ends.
    cursor.SkipTo(cursor.IsAt("[{") ? "" : ",}]&");
  }
  if (cursor.position() == begin) return std::nullopt;
  return Range{begin, cursor.position()};
}

std::optional<Range> FindValueOfNameAt(std::string_view text, std::size_t position) {
  for (const auto& [name, mayEndALongerName] : kSecretNames) {
    const bool beginsAName = position == 0 || !IsNameCharacter(text[position - 1]);
    if ((mayEndALongerName || beginsAName) &&
        core::EqualsIgnoreCase(text.substr(position, name.size()), name)) {
      return FindValue(Cursor(text, position + name.size()));
    }
  }
  return std::nullopt;
}

std::string MaskNamedValues(std::string_view text) {
  std::string masked;
  for (std::size_t position = 0; position < text.size();) {
    if (const std::optional<Range> value = FindValueOfNameAt(text, position)) {
      masked.append(text, position, value->begin - position).append(kMask);
      position = value->end;
    } else {
      masked += text[position++];
    }
  }
  return masked;
}

bool IsQuote(std::string_view text) {
  return text.starts_with('"') || text.starts_with('\'') || text.starts_with("\\\"") ||
         text.starts_with("\\'");
}

// The whole text, or all that stands between two quotes.
bool IsWholeValue(std::string_view text, std::size_t begin, std::size_t end) {
  const bool opens = begin == 0 || text[begin - 1] == '"' || text[begin - 1] == '\'';
  return opens && (end == text.size() || IsQuote(text.substr(end)));
}

std::string MaskWholeValues(std::string_view text, std::string_view secret) {
  std::string masked;
  std::size_t copied = 0;
  for (std::size_t found = text.find(secret); found != std::string_view::npos;
       found = text.find(secret, found + 1)) {
    if (found < copied || !IsWholeValue(text, found, found + secret.size())) continue;
    masked.append(text, copied, found - copied).append(kMask);
    copied = found + secret.size();
  }
  return masked.append(text.substr(copied));
}

}  // namespace

void SecretMask::Remember(std::string_view secret) {
  if (secret.empty()) return;
  const std::string quoted = core::WriteJson(secret);
  const std::string escaped = quoted.substr(1, quoted.size() - 2);
  // Android's JSON writer escapes slashes too.
  _secrets.insert({std::string(secret), escaped, core::ReplaceAll(escaped, "/", "\\/")});
}

std::string SecretMask::Apply(std::string_view text) const {
  std::string masked = MaskNamedValues(text);
  for (const std::string& secret : _secrets) {
    masked = secret.size() < kShortestHiddenAnywhere ? MaskWholeValues(masked, secret)
                                                     : core::ReplaceAll(masked, secret, kMask);
  }
  return masked;
}

}  // namespace SDK
