/*
 * Shows a small window of fixed size with a text and an OK button, and blocks until it is answered
 * or the time is up. ShowAlert starts SDL's video and font libraries, renders both texts into
 * textures once, and then loops over events, drawing again only when the window is exposed.
 * Whatever it started is undone in reverse order, on an exception too.
 */
#include "platform/desktop/window/alert.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/scope_exit.h"
#include "platform/desktop/window/font.h"
#include "platform/desktop/window/sdl_support.h"

namespace desktop {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 280;
constexpr int kMargin = 32;
constexpr int kFontSize = 20;
// Left is (640 - 240) / 2 = 200 and top is 280 - 32 - 48 = 200, so the button is centred, with the
// margin below it.
constexpr SDL_Rect kButton = {(kWidth - 240) / 2, kHeight - kMargin - 48, 240, 48};
constexpr SDL_Color kPanel = {0x20, 0x24, 0x2C, 0xFF};
constexpr SDL_Color kBlue = {0x2A, 0x6E, 0xE0, 0xFF};
constexpr SDL_Color kWhite = {0xFF, 0xFF, 0xFF, 0xFF};

// Members are destroyed from the last to the first: the textures go before their renderer, and the
// renderer before its window.
struct Screen {
  Owned<SDL_Window> window;
  Owned<SDL_Renderer> renderer;
  Owned<SDL_Texture> text;
  Owned<SDL_Texture> label;
};

Owned<SDL_Texture> Render(SDL_Renderer& renderer, TTF_Font& font, const std::string& text,
                          int width) {
  const Owned<SDL_Surface> surface =
      Own(TTF_RenderUTF8_Blended_Wrapped(&font, text.c_str(), kWhite, width), "draw a text");
  return Own(SDL_CreateTextureFromSurface(&renderer, surface.get()), "draw a text");
}

void Fill(SDL_Renderer& renderer, SDL_Color color, const SDL_Rect* area) {
  SDL_SetRenderDrawColor(&renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(&renderer, area);
}

// `at` is where its centre goes, or, with `isCentred` false, its top left corner.
void Copy(SDL_Renderer& renderer, SDL_Texture& texture, SDL_Point at, bool isCentred) {
  SDL_Rect area = {at.x, at.y, 0, 0};
  SDL_QueryTexture(&texture, nullptr, nullptr, &area.w, &area.h);
  // A label of 40 by 24 centred at (320, 224) starts at (300, 212).
  if (isCentred) area = {at.x - area.w / 2, at.y - area.h / 2, area.w, area.h};
  SDL_RenderCopy(&renderer, &texture, nullptr, &area);
}

void Draw(const Screen& screen) {
  SDL_Renderer& renderer = *screen.renderer;
  Fill(renderer, kPanel, nullptr);
  Copy(renderer, *screen.text, {kMargin, kMargin}, false);
  Fill(renderer, kBlue, &kButton);
  Copy(renderer, *screen.label, {kButton.x + kButton.w / 2, kButton.y + kButton.h / 2}, true);
  SDL_RenderPresent(&renderer);
}

bool IsAnswer(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE;
    }
    case SDL_MOUSEBUTTONUP: {
      const SDL_Point point = {event.button.x, event.button.y};
      // The release counts, not the press. The right and bottom edges are outside, so x runs from
      // 200 to 439.
      return event.button.button == SDL_BUTTON_LEFT && SDL_PointInRect(&point, &kButton);
    }
    default:
      return false;
  }
}

}  // namespace

bool ShowAlert(const std::string& title, const std::string& text,
               std::optional<std::chrono::milliseconds> timeLimit) {
  // SDL would otherwise turn SIGINT and SIGTERM into SDL_QUIT, which IsAnswer takes for an answer.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
  // SDL drops a click that arrives within moments of the window getting the focus, which is what
  // the first click on an alert often does.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ThrowSdlError("open the display");
  // Each guard is set only once its step has succeeded, so a failure undoes just the steps before
  // it.
  const core::ScopeExit closeVideo([] { SDL_QuitSubSystem(SDL_INIT_VIDEO); });
  if (TTF_Init() != 0) ThrowSdlError("start the font library");
  const core::ScopeExit closeFonts([] { TTF_Quit(); });
  TTF_Font* font = TTF_OpenFont(kDefaultFontFile, kFontSize);
  if (!font) ThrowSdlError("open the font");
  const core::ScopeExit closeFont([font] { TTF_CloseFont(font); });

  // Declared after the guards, so the window and its textures are gone before the libraries shut
  // down.
  Screen screen;
  screen.window = Own(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0),
                      "open a window");
  screen.renderer = Own(SDL_CreateRenderer(screen.window.get(), -1, 0), "draw");
  screen.text = Render(*screen.renderer, *font, text, kWidth - 2 * kMargin);
  screen.label = Render(*screen.renderer, *font, "OK", kButton.w);

  Draw(screen);
  // SDL's waits count in its own ticks, so the time limit does too.
  const Uint64 due =
      SDL_GetTicks64() +
      std::max<std::int64_t>(timeLimit.value_or(std::chrono::milliseconds()).count(), 0);
  for (SDL_Event event;;) {
    const Uint64 now = SDL_GetTicks64();
    // Checked before each wait, so a limit of zero or less returns false without reading an event.
    if (timeLimit && now >= due) return false;
    // -1 waits without end. A limit of 30 days is 2,592,000,000 ms, more than an int holds, so it
    // takes two rounds of the loop.
    const int wait = timeLimit ? static_cast<int>(std::min<Uint64>(due - now, INT_MAX)) : -1;
    if (SDL_WaitEventTimeout(&event, wait) != 0) {
      if (IsAnswer(event)) return true;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Draw(screen);
      }
    } else if (wait < 0 || SDL_GetTicks64() < now + wait) {
      // SDL returns 0 both for a wait that ran out and for an error. It must be an error when the
      // wait had no end, or when its time is not yet over.
      ThrowSdlError("wait for an answer");
    }
  }
}

}  // namespace desktop
