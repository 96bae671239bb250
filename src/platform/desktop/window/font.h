#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/desktop/window/sdl_support.h"

namespace desktop {

// Where Debian's fonts-wqy-microhei puts it.
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A font file, and the pictures of its characters for one renderer, which must outlive it.
class Font {
 public:
  // White on nothing. It is as tall as a line, and starts where the pen stands.
  struct Glyph {
    // Null for a character that shows nothing.
    Owned<SDL_Texture> texture;
    int width = 0;
    int height = 0;
  };

  // Throws IoError when the file is missing or is no font.
  Font(const std::filesystem::path& file, SDL_Renderer& renderer);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  // How far the character moves the pen, as a fraction of the font size. It is the same at every
  // size, so a text breaks into the same lines however large the window is.
  [[nodiscard]] float AdvanceOf(char32_t character);

  // Valid until the next call.
  [[nodiscard]] const Glyph& GlyphOf(char32_t character, int pixelSize);

 private:
  void UseSize(int pixelSize);

  SDL_Renderer& _renderer;
  TTF_Font* _font = nullptr;
  int _size = 0;
  std::unordered_map<char32_t, float> _advances;
  std::map<std::pair<char32_t, int>, Glyph> _glyphs;
};

}  // namespace desktop
