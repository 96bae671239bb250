#pragma once

#include <string>
#include <string_view>

// Small functions for the game logic. Main thread only.
class GameUtil {
 public:
  static constexpr std::string_view NewLineFormatStyle = R"(\\n)";
  static constexpr int NewLineFormatStyleSize = NewLineFormatStyle.size();

  // Turns each NewLineFormatStyle into a line feed.
  [[nodiscard]] static std::string GetFormatString(std::string_view input);

  // The Android package's name. A failure is logged and gives the empty text.
  [[nodiscard]] static std::string GetPackageName();
};
