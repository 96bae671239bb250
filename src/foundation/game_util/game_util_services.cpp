/*
 * Handles texts, colours, chance and small platform services. The functions do not depend on each
 * other, and the generator behind GetChance is the only state kept here between calls.
 */
#include <algorithm>
#include <bit>
#include <random>

#include "foundation/game_util/game_util.h"
#include "foundation/settings/game_settings.h"
#include "platform/core/text.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/console.h"
#include "platform/java/vm.h"

std::string GameUtil::GetFormatString(std::string_view input) {
  // The pattern is three characters, two backslashes and an n; a single backslash with an n is
  // left as it is.
  return core::ReplaceAll(input, NewLineFormatStyle, "\n");
}

core::Bytes GameUtil::GetBytes(std::string_view target) { return core::ToBytes(target); }

bool GameUtil::IsPowerOfTwo(int num) {
  // Without the sign test the smallest int would pass, since as unsigned it has just its top bit
  // set.
  return num > 0 && std::has_single_bit(static_cast<unsigned>(num));
}

bool GameUtil::GetChance(int chance) {
  static std::mt19937 generator(std::random_device{}());
  // A chance of 4999 succeeds for 5000 of the 10000 draws, which is half; a negative one never
  // succeeds and 9999 always does.
  return std::uniform_int_distribution(0, 9999)(generator) <= chance;
}

namespace {

bool IsHexadecimalDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool GameUtil::ParseColor(std::string_view input, core::Color& output) {
  output = core::Color(1);
  const std::u16string digits = core::ToUtf16(input);
  if (digits.size() != 8) return false;
  for (int component = 0; component < 4; ++component) {
    const std::string pair =
        core::ToUtf8(digits.substr(2 * static_cast<std::size_t>(component), 2));
    // The number parser would take a sign or a blank as well.
    const std::optional<int> value = std::ranges::all_of(pair, IsHexadecimalDigit)
                                         ? core::ParseInteger<int>(pair, 16)
                                         : std::nullopt;
    if (!value) {
      engine::Console::LogException(core::FormatError('"' + pair + "\" is not hexadecimal"));
      return false;
    }
    // "FF8000FF" gives 1, about 0.502, 0 and 1. With "FF80G0FF" the third pair fails, and the last
    // two components keep their 1.
    output[component] = static_cast<float>(*value) / 255;
  }
  return true;
}

std::string GameUtil::Md5(std::istream& stream) { return GameSettings::Md5(stream); }

void GameUtil::CopyToClipboard(const std::string& text) { engine::Clipboard::SetText(text); }

std::string GameUtil::GetPackageName() {
  // Stays empty when the guarded calls fail part way.
  std::string name;
  engine::Guarded([&] {
    const auto context = java::CurrentActivity().Call<java::Object>("getApplicationContext");
    name = context.Call<java::String>("getPackageName").value_or("");
  });
  return name;
}
