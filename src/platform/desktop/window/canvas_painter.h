#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/window/font.h"
#include "platform/desktop/window/frame_cache.h"
#include "platform/desktop/window/line_breaking.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace desktop {

// Draws the scene's canvases with a renderer, which must outlive it. While it exists, it is also
// what measures texts for the layout. Main thread only.
class CanvasPainter {
 public:
  // Throws IoError when the font cannot be opened.
  CanvasPainter(SDL_Renderer& renderer, const std::filesystem::path& fontFile);
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;
  ~CanvasPainter();

  void Paint();

 private:
  // A text broken into lines. Widths are in font sizes.
  struct Wrapping {
    std::string text;
    float width = 0;
    std::vector<TextLine> lines;
  };

  // `area` and `clip` are in the renderer's pixels, which count from the top.
  void PaintImage(const ui::Image& image, const SDL_Rect& area, float scale);
  void PaintRawImage(const ui::RawImage& image, const SDL_Rect& area);
  void PaintText(const ui::Text& text, const SDL_Rect& area, const SDL_Rect& clip, float scale);
  void Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to, core::Color color);

  [[nodiscard]] const std::vector<TextLine>& LinesOf(const ui::Text& text);
  [[nodiscard]] float HeightOf(const ui::Text& text);
  // Null when the renderer cannot take the picture, which is logged.
  [[nodiscard]] Owned<SDL_Texture> Upload(const ui::Texture& picture);

  SDL_Renderer& _renderer;
  Font _font;
  FrameCache<const ui::Text*, Wrapping> _wrappings;
  FrameCache<std::shared_ptr<const ui::Texture>, std::optional<Owned<SDL_Texture>>> _textures;
  // By radius.
  FrameCache<int, Owned<SDL_Texture>> _discs;
};

}  // namespace desktop
