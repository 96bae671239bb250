/*
 * Opens a font and caches what drawing needs of it: advances measured once at one large size, and
 * glyph textures for each character and pixel size. Both share a single TTF_Font, which UseSize
 * switches between sizes.
 */
#include "platform/desktop/window/font.h"

#include "platform/core/format.h"

namespace desktop {
namespace {

// Large enough for whole pixels to give the advances exactly.
constexpr int kMeasuringSize = 512;
// Resizing the window asks for every character at size after size.
constexpr std::size_t kMostGlyphs = 4096;

}  // namespace

Font::Font(const std::filesystem::path& file, SDL_Renderer& renderer)
    : _renderer(renderer), _size(kMeasuringSize) {
  if (TTF_Init() != 0) ThrowSdlError("start the font library");
  _font = TTF_OpenFont(file.c_str(), _size);
  if (!_font) {
    // The destructor does not run when the constructor throws, so TTF_Init is undone here.
    TTF_Quit();
    ThrowSdlError(core::Format("open the font {0}, which the setting \"fontFile\" names", file));
  }
  TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
}

Font::~Font() {
  TTF_CloseFont(_font);
  TTF_Quit();
}

float Font::AdvanceOf(char32_t character) {
  const auto [entry, isNew] = _advances.try_emplace(character);
  if (isNew) {
    UseSize(kMeasuringSize);
    int advance = 0;
    TTF_GlyphMetrics32(_font, character, nullptr, nullptr, nullptr, nullptr, &advance);
    // An advance of 256 at size 512 is 0.5. It stays 0 if the metrics cannot be read.
    entry->second = static_cast<float>(advance) / kMeasuringSize;
  }
  return entry->second;
}

const Font::Glyph& Font::GlyphOf(char32_t character, int pixelSize) {
  // Done before the lookup, so that the entry returned below survives.
  if (_glyphs.size() > kMostGlyphs) _glyphs.clear();
  const auto [entry, isNew] = _glyphs.try_emplace({character, pixelSize});
  if (isNew) {
    UseSize(pixelSize);
    const Owned<SDL_Surface> picture(
        TTF_RenderGlyph32_Blended(_font, character, {255, 255, 255, 255}));
    // On failure the empty glyph stays cached, and the character is not rendered again until the
    // cache is cleared.
    if (picture) {
      entry->second = {Owned<SDL_Texture>(SDL_CreateTextureFromSurface(&_renderer, picture.get())),
                       picture->w, picture->h};
    }
  }
  return entry->second;
}

void Font::UseSize(int pixelSize) {
  if (std::exchange(_size, pixelSize) != pixelSize) TTF_SetFontSize(_font, pixelSize);
}

}  // namespace desktop
