/*
 * Splits a text into paragraphs and each paragraph into lines, taking as many characters as fit
 * and going back to the last place where a break is allowed.
 */
#include "platform/desktop/window/line_breaking.h"

#include "platform/core/text.h"

namespace desktop {
namespace {

constexpr std::u32string_view kClosing = U",.!?:;)]%，。、！？：；）】》」』”’…";
constexpr std::u32string_view kOpening = U"([（【《「『“‘";

// The East Asian scripts begin here.
bool IsWide(char32_t character) { return character >= 0x2E80; }

std::u32string Printable(std::string_view paragraph) {
  std::u32string characters;
  for (const char16_t unit : core::ToUtf16(paragraph)) {
    const bool isLowSurrogate = unit >= 0xDC00 && unit <= 0xDFFF;
    if (isLowSurrogate) {
      // Joins the low half to the high half pushed just before: D83D and DE00 become 1F600.
      characters.back() = 0x10000 + ((characters.back() - 0xD800) << 10) + (unit - 0xDC00);
    } else if (unit >= u' ' || unit == u'\t') {
      characters.push_back(unit == u'\t' ? U' ' : unit);
    }
  }
  return characters;
}

bool MayBreakBetween(char32_t before, char32_t after) {
  if (before == U' ' || after == U' ') return true;
  // Comes before the test for wide characters, so that an ideograph keeps the full stop that
  // follows it.
  if (kOpening.find(before) != kOpening.npos || kClosing.find(after) != kClosing.npos) return false;
  return IsWide(before) || IsWide(after);
}

// At least one character, unless there is none.
std::size_t LengthOfFirstLine(std::u32string_view text, float width,
                              const core::Delegate<float(char32_t)>& advanceOf) {
  std::size_t lastBreak = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && MayBreakBetween(text[i - 1], text[i])) lastBreak = i;
    width -= advanceOf(text[i]);
    // With a width of 4 and advances of 1, "ab cd" overflows at "d" and breaks after the space, at
    // 3. Requiring `i > 0` means that each line takes a character, without which BreakLines would
    // never finish.
    if (width < 0 && i > 0) return lastBreak > 0 ? lastBreak : i;
  }
  return text.size();
}

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, float width,
                                 const core::Delegate<float(char32_t)>& advanceOf) {
  std::vector<TextLine> lines;
  for (const std::string_view paragraph : core::Split(text, '\n')) {
    const std::u32string characters = Printable(paragraph);
    std::u32string_view rest = characters;
    // The body runs at least once, so an empty paragraph still gives an empty line.
    do {
      std::u32string_view first = rest.substr(0, LengthOfFirstLine(rest, width, advanceOf));
      rest.remove_prefix(first.size());
      while (first.ends_with(U' ')) first.remove_suffix(1);
      while (rest.starts_with(U' ')) rest.remove_prefix(1);
      TextLine& line = lines.emplace_back(TextLine{std::u32string(first)});
      // Measured after trimming, so trailing spaces do not shift an aligned line.
      for (const char32_t character : first) line.width += advanceOf(character);
    } while (!rest.empty());
  }
  return lines;
}

}  // namespace desktop
