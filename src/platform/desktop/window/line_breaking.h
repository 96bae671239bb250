#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/delegate.h"

namespace desktop {

struct TextLine {
  std::u32string characters;
  float width = 0;
};

// Breaks a text at its line feeds, and wherever a line would be wider than `width`: between words
// and between ideographs, but not before closing punctuation. A word that fits no line is cut.
// Other control characters are dropped.
[[nodiscard]] std::vector<TextLine> BreakLines(std::string_view text, float width,
                                               const core::Delegate<float(char32_t)>& advanceOf);

}  // namespace desktop
