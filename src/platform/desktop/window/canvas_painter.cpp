/*
 * Paints the visible graphics of the canvases with an SDL renderer, and tells the layout how high
 * a text is. Paint turns each graphic's rectangles into pixels, sets its clip and hands it to the
 * method for its kind. Broken lines, uploaded pictures and corner discs stay in caches, which drop
 * what went unused when Paint ends. Measuring and painting both take their lines from LinesOf, so
 * they agree on how a text breaks.
 */
#include "platform/desktop/window/canvas_painter.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/console.h"
#include "platform/engine/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace desktop {
namespace {

constexpr SDL_Color kBackground = {13, 27, 48, 255};
// The height of a line, in font sizes.
constexpr float kLineHeight = 1.4f;
constexpr int kBytesPerPixel = 4;

int Round(float value) { return static_cast<int>(std::lround(value)); }

// Flips the y axis, since SDL counts from the top. The edges are rounded rather than the size, so
// that rectangles sharing an edge leave no gap. At a height of 720, x from 10.4 to 20.6 and y from
// 100 to 150.5 give left 10, top 569, width 11 and height 51.
SDL_Rect ToPixels(const ui::Rect& rect) {
  const int left = Round(rect.min.x);
  const int top = Round(rect.max.y);
  return {left, engine::Screen::resolution().height - top, Round(rect.max.x) - left,
          top - Round(rect.min.y)};
}

SDL_Color ToBytes(core::Color color) {
  const auto byte = [](float value) { return static_cast<Uint8>(Round(value * 255)); };
  // A channel above 1 would not fit into a byte: 1.2 * 255 is 306.
  color = glm::clamp(color, 0.0f, 1.0f);
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// Brightness scales the colour but not the alpha, so a button does not turn more or less
// transparent.
core::Color Lit(core::Color color, const ui::Graphic& graphic) {
  const auto button = graphic.gameObject()->GetComponent<ui::Button>();
  return button ? core::Color(core::Vector3(color) * button->brightness(), color.a) : color;
}

// White, with a smooth edge. Its quarters are the corners of a rounded rectangle.
ui::Texture Disc(int radius) {
  const auto middle = static_cast<float>(radius);
  core::Bytes pixels;
  for (int y = 0; y < 2 * radius; ++y) {
    for (int x = 0; x < 2 * radius; ++x) {
      // How far the pixel's centre lies inside the circle. Adding a half spreads the edge over
      // about one pixel: at radius 4, pixel (0, 0) gives -0.95 and alpha 0, and pixel (0, 3) gives
      // 0.46 and alpha 246.
      const float inside = middle - glm::length(core::Vector2(x, y) + 0.5f - middle);
      pixels.insert(pixels.end(), {255, 255, 255, ToBytes(core::Color(inside + 0.5f)).a});
    }
  }
  return {2 * radius, 2 * radius, std::move(pixels)};
}

}  // namespace

CanvasPainter::CanvasPainter(SDL_Renderer& renderer, const std::filesystem::path& fontFile)
    : _renderer(renderer), _font(fontFile, renderer) {
  SDL_SetRenderDrawBlendMode(&_renderer, SDL_BLENDMODE_BLEND);
  ui::Text::measureHeight = {this, &CanvasPainter::HeightOf};
}

// The delegate holds a pointer to this painter, so it must not outlive it.
CanvasPainter::~CanvasPainter() { ui::Text::measureHeight = nullptr; }

void CanvasPainter::Paint() {
  SDL_SetRenderDrawColor(&_renderer, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  // This clears the whole target, whatever clip rectangle the last frame left behind.
  SDL_RenderClear(&_renderer);
  for (const ui::VisibleGraphic& visible : ui::VisibleGraphics()) {
    const SDL_Rect area = ToPixels(visible.rect);
    const SDL_Rect clip = ToPixels(visible.clip);
    if (SDL_RectEmpty(&clip)) continue;
    SDL_RenderSetClipRect(&_renderer, &clip);
    // Texts come before the test against the area because their lines may spill out of it; only
    // the clip bounds them.
    if (const auto text = visible.graphic.As<ui::Text>()) {
      PaintText(*text, area, clip, visible.scaleFactor);
    } else if (!SDL_HasIntersection(&area, &clip)) {
      // An empty area intersects nothing, so PaintImage and PaintRawImage can divide by its width
      // and height.
      continue;
    } else if (const auto image = visible.graphic.As<ui::Image>()) {
      PaintImage(*image, area, visible.scaleFactor);
    } else if (const auto rawImage = visible.graphic.As<ui::RawImage>()) {
      PaintRawImage(*rawImage, area);
    }
  }
  // A text that only the layout has measured since the last frame counts as used as well.
  _wrappings.EndFrame();
  _textures.EndFrame();
  _discs.EndFrame();
}

void CanvasPainter::PaintImage(const ui::Image& image, const SDL_Rect& area, float scale) {
  const core::Color top = Lit(image.color, image);
  const core::Color bottom = Lit(image.bottomColor.value_or(image.color), image);
  const auto colorAt = [&](int row) {
    return glm::mix(top, bottom, static_cast<float>(row) / static_cast<float>(area.h));
  };
  const auto fillRows = [&](int first, int end, int inset) {
    // A plain colour takes one band for all the rows, a gradient one band for each row.
    const int step = top == bottom ? end - first : 1;
    for (int row = first; row < end; row += step) {
      const SDL_Color color = ToBytes(colorAt(row));
      const SDL_Rect band = {area.x + inset, area.y + row, area.w - 2 * inset, step};
      SDL_SetRenderDrawColor(&_renderer, color.r, color.g, color.b, color.a);
      if (band.w > 0) SDL_RenderFillRect(&_renderer, &band);
    }
  };

  // At most half the shorter side, so that corners never overlap: an area of 100 by 30 turns a
  // radius of 20 into 15.
  const int radius = std::clamp(Round(image.cornerRadius * scale), 0, std::min(area.w, area.h) / 2);
  // The first and last bands leave out the corners, which the disc fills. At height 40 and radius
  // 10 the bands are rows 0 to 10, 10 to 30 and 30 to 40.
  fillRows(0, radius, radius);
  fillRows(radius, area.h - radius, 0);
  fillRows(area.h - radius, area.h, radius);
  if (radius == 0) return;

  Owned<SDL_Texture>& disc = _discs[radius];
  if (!disc) disc = Upload(Disc(radius));
  for (const int lower : {0, 1}) {
    for (const int right : {0, 1}) {
      const SDL_Rect quarter = {right * radius, lower * radius, radius, radius};
      const int row = lower * (area.h - radius);
      // Each corner has a single colour, that of its middle row, even in a gradient.
      Copy(disc.get(), &quarter, {area.x + right * (area.w - radius), area.y + row, radius, radius},
           colorAt(row + radius / 2));
    }
  }
}

void CanvasPainter::PaintRawImage(const ui::RawImage& image, const SDL_Rect& area) {
  if (!image.texture) return;
  auto& texture = _textures[image.texture];
  // The optional tells a failed upload from one not yet tried, so a picture that fails is not
  // uploaded and logged again in every frame.
  if (!texture) texture = Upload(*image.texture);

  const core::Vector2 whole(image.texture->width, image.texture->height);
  const core::Vector2 shape(area.w, area.h);
  // The largest centred part with the proportions of the area. A picture of 1920 by 1080 in a
  // square of 500 shows 1080 by 1080 from (420, 0). The minimum of 1 keeps a very thin area from
  // selecting nothing.
  const core::Vector2 shown =
      glm::max(shape * std::min(whole.x / shape.x, whole.y / shape.y), 1.0f);
  const core::Vector2 corner = glm::floor((whole - glm::round(shown)) / 2.0f);
  const SDL_Rect middle = {Round(corner.x), Round(corner.y), Round(shown.x), Round(shown.y)};
  Copy(texture->get(), &middle, area, Lit(image.color, image));
}

void CanvasPainter::PaintText(const ui::Text& text, const SDL_Rect& area, const SDL_Rect& clip,
                              float scale) {
  const float size = text.fontSize * scale;
  if (Round(size) < 1) return;
  const core::Vector2 place = ui::FractionOf(text.alignment);
  const core::Vector2 room(area.w, area.h);
  const core::Color color = Lit(text.color, text);
  const int lineHeight = Round(size * kLineHeight);

  // The free room is shared out by alignment: with 40 left over, a `place.y` of 1 starts at 0, and
  // 0.5 at 20. A text that is too high gives a negative number and spills over.
  float top = (room.y - HeightOf(text) * scale) * (1 - place.y);
  for (const TextLine& line : LinesOf(text)) {
    // The sum stays unrounded, so errors do not add up: at size 12 the lines start at 0, 17, 34
    // and 50.
    const int y = area.y + Round(std::exchange(top, top + size * kLineHeight));
    if (y + lineHeight < clip.y || y > clip.y + clip.h) continue;
    float pen = (room.x - line.width * size) * place.x;
    for (const char32_t character : line.characters) {
      const Font::Glyph& glyph = _font.GlyphOf(character, Round(size));
      Copy(glyph.texture.get(), nullptr,
           {area.x + Round(pen), y + (lineHeight - glyph.height) / 2, glyph.width, glyph.height},
           color);
      pen += _font.AdvanceOf(character) * size;
    }
  }
}

void CanvasPainter::Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to,
                         core::Color color) {
  const SDL_Color bytes = ToBytes(color);
  if (!texture || bytes.a == 0) return;
  SDL_SetTextureColorMod(texture, bytes.r, bytes.g, bytes.b);
  SDL_SetTextureAlphaMod(texture, bytes.a);
  SDL_RenderCopy(&_renderer, texture, from, &to);
}

const std::vector<TextLine>& CanvasPainter::LinesOf(const ui::Text& text) {
  const auto rect = ui::RectOf(text);
  // In font sizes, as the advances are: 300 units at font size 20 make 15.
  const float width = rect && text.fontSize > 0 ? rect->rect().size().x / text.fontSize : 0;
  Wrapping& wrapping = _wrappings[&text];
  // The key is only an address, which another text may come to use, so the contents are compared
  // too.
  if (wrapping.text != text.text || wrapping.width != width) {
    wrapping = {text.text, width};
    if (!text.text.empty())
      wrapping.lines = BreakLines(text.text, width, {&_font, &Font::AdvanceOf});
  }
  return wrapping.lines;
}

float CanvasPainter::HeightOf(const ui::Text& text) {
  return static_cast<float>(LinesOf(text).size()) * text.fontSize * kLineHeight;
}

Owned<SDL_Texture> CanvasPainter::Upload(const ui::Texture& picture) {
  Owned<SDL_Texture> uploaded;
  engine::Guarded([&] {
    // SDL reads as many bytes as the size implies, so a short buffer must not get through. The
    // 64-bit product cannot overflow as an int could.
    if (std::ssize(picture.pixels) !=
        std::int64_t{picture.width} * picture.height * kBytesPerPixel) {
      throw core::ArgumentError("The pixels of a texture do not match its size");
    }
    uploaded = Own(SDL_CreateTexture(&_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     picture.width, picture.height),
                   "show a picture");
    SDL_UpdateTexture(uploaded.get(), nullptr, picture.pixels.data(),
                      picture.width * kBytesPerPixel);
    SDL_SetTextureBlendMode(uploaded.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded.get(), SDL_ScaleModeLinear);
  });
  return uploaded;
}

}  // namespace desktop
