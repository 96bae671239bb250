/*
 * Checks what the desktop window draws and how it passes on system events. Line breaking is tested
 * alone with a fixed character width; the painter draws the fixture's canvas into a surface in
 * memory, whose pixels are then read back; the window runs on SDL's dummy video driver and is fed
 * events through SDL's queue. Pixels must be read after Paint, and events take effect when the
 * window polls.
 */
#include "platform/desktop/window/window.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "platform/desktop/window/canvas_painter.h"
#include "platform/engine/settings.h"
#include "platform/ui/button.h"
#include "support/ui_fixture.h"

namespace {

TEST(LineBreaking, BreaksBetweenWordsAndIdeographsButNotBeforePunctuation) {
  using Lines = std::vector<std::u32string>;
  // With four characters to a line, "更新失败" would fit, but the comma would then start the next
  // line, so 败 moves down with it. A word longer than a line is cut: "128MB" starts a new line and
  // splits after "128M". An empty line is kept.
  const std::pair<const char*, Lines> cases[] = {
      {"ab cd ef", {U"ab", U"cd", U"ef"}},     {"abcd  e", {U"abcd", U"e"}},
      {"abcdefghi", {U"abcd", U"efgh", U"i"}}, {"更新失败,请重试", {U"更新失", U"败,请重", U"试"}},
      {"共计128MB", {U"共计", U"128M", U"B"}}, {"a\r\n\n😀\xFF", {U"a", U"", U"😀\uFFFD"}}};
  for (const auto& [text, expected] : cases) {
    Lines lines;
    for (const auto& line : desktop::BreakLines(text, 4, [](char32_t) { return 1.0f; })) {
      lines.push_back(line.characters);
    }
    EXPECT_EQ(lines, expected) << text;
  }
}

// Paints into memory.
class Painting : public UiFixture {
 protected:
  // 0xRRGGBB, from the bottom left.
  unsigned PixelAt(int x, int y) const {
    // The surface stores its top row first, so y = 0 is row 1079. The mask drops the unused top
    // byte.
    return static_cast<const Uint32*>(_surface->pixels)[(1079 - y) * 1920 + x] & 0xFFFFFF;
  }

  // Compares the area with the top right pixel of the canvas, so a test must leave that corner
  // unpainted.
  bool IsBlank(int left, int bottom, int width, int height) const {
    for (int i = 0; i < width * height; ++i) {
      if (PixelAt(left + i % width, bottom + i / width) != PixelAt(1919, 1079)) return false;
    }
    return true;
  }

  void Paint() {
    _painter.Paint();
    // SDL may hold drawing commands back in a batch; without the flush the surface could still
    // show the old pixels.
    SDL_RenderFlush(_renderer.get());
  }

 private:
  // The renderer draws into the surface and the painter uses the renderer, so they are declared in
  // this order and destroyed in reverse.
  desktop::Owned<SDL_Surface> _surface{
      SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888)};
  desktop::Owned<SDL_Renderer> _renderer{SDL_CreateSoftwareRenderer(_surface.get())};
  desktop::CanvasPainter _painter{*_renderer, desktop::kDefaultFontFile};
};

TEST_F(Painting, RoundsCornersDarkensAPressedButtonAndBlendsTextures) {
  const Object button = AddPanel(root, {0, 0}, {100, 100});
  button->GetComponent<ui::Image>()->cornerRadius = 30;
  button->AddComponent<ui::Button>();
  AddPanel(root, {200, 0}, {100, 100});
  const auto picture = ui::CreateElement("Picture", root->transform()->GetChild(1)->gameObject())
                           ->AddComponent<ui::RawImage>();
  picture->texture = std::make_shared<ui::Texture>(1, 1, core::Bytes{255, 0, 0, 255});
  Paint();
  // The corner's arc has its centre at (30, 30) and radius 30. Pixel (15, 15) is about 21 away and
  // so inside; (5, 5) is about 35 away and stays blank.
  EXPECT_EQ(PixelAt(15, 15), 0xFFFFFF);
  EXPECT_TRUE(IsBlank(0, 0, 6, 6));
  EXPECT_EQ(PixelAt(250, 50), 0xFF0000);

  input->MovePointer({50, 50});
  input->PressPointer();
  picture->color.a = 0.5f;
  Paint();
  // 0xBF is 191, about three quarters of white. The half transparent red over white leaves about
  // 127, or 0x7F, in the blue channel.
  EXPECT_EQ(PixelAt(50, 50), 0xBFBFBF);
  EXPECT_NEAR(PixelAt(250, 50) & 0xFF, 0x7F, 2);
}

TEST_F(Painting, WrapsChineseTextAndClipsItToItsMask) {
  const Object mask =
      ui::CreateElement("Mask", root, ui::Placement::At({0, 0}, {0, 200}, {170, 80}));
  mask->AddComponent<ui::RectMask>();
  const auto text = ui::CreateElement("Text", mask)->AddComponent<ui::Text>();
  text->fontSize = 40;
  text->text = "更新";
  const float lineHeight = text->preferredHeight();
  // Ten characters of size 40 in a width of 170 go four to a line, which makes lines of 4, 4 and
  // 2.
  text->text = "更新完成准备进入游戏";
  EXPECT_FLOAT_EQ(text->preferredHeight(), 3 * lineHeight);
  Paint();
  // The lowest rows inside the mask hold text, while the third line, which would fall below y =
  // 200, must not show.
  EXPECT_FALSE(IsBlank(120, 200, 40, 20));
  EXPECT_TRUE(IsBlank(0, 0, 400, 200));
}

class Window : public UiFixture {
 protected:
  // Set before a test body creates its window, so no display is needed.
  Window() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  static void Send(SDL_WindowEventID what) {
    SDL_Event event = {.window = {.type = SDL_WINDOWEVENT, .event = static_cast<Uint8>(what)}};
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
  }
};

struct PauseRecorder : engine::Component {
  void OnApplicationPause(bool paused) override { changes.push_back(paused); }
  std::vector<bool> changes;
};

TEST_F(Window, MinimisingPausesAndClosingQuits) {
  desktop::Window window(host);
  const auto recorder = Spawn<PauseRecorder>();
  Send(SDL_WINDOWEVENT_MINIMIZED);
  Send(SDL_WINDOWEVENT_RESTORED);
  // Both events wait for this one poll, and the recorder must hear of both in order, not just of
  // the final state.
  window.PollInput();
  Step();
  EXPECT_EQ(recorder->changes, (std::vector{true, false}));

  SDL_Event quit = {.type = SDL_QUIT};
  SDL_PushEvent(&quit);
  window.PollInput();
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(Window, AMissingFontIsAnErrorThatNamesTheFileAndTheSetting) {
  // A relative font file is looked for in the app folder, hence app/absent.ttf in the message.
  engine::Settings::Override("fontFile", "absent.ttf");
  EXPECT_THAT([&] { desktop::Window window(host); },
              testing::ThrowsMessage<core::IoError>(testing::AllOf(
                  testing::HasSubstr("app/absent.ttf"), testing::HasSubstr("fontFile"))));
}

}  // namespace
