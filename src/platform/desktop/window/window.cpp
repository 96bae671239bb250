/*
 * Runs the application's window: it passes input to the current event system, keeps the engine's
 * resolution and the real window size in step, and paints when the host renders. PollInput drains
 * SDL's queue into State::Handle, while drawing, resizing and copying arrive through subscriptions
 * that State holds. Mouse positions are flipped on the way, because SDL counts from the top and
 * the engine from the bottom.
 */
#include "platform/desktop/window/window.h"

#include <cstdlib>

#include "platform/desktop/window/canvas_painter.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/console.h"
#include "platform/engine/screen.h"
#include "platform/engine/settings.h"
#include "platform/ui/event_system.h"

namespace desktop {
namespace {

using engine::Screen;

// Ties SDL's video to a member's lifetime. If the start fails, the constructor throws and the
// destructor does not run, so no quit goes unmatched.
struct VideoSubsystem {
  VideoSubsystem() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Lets the click that gives the window the focus reach the interface too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Left to itself, SDL would settle for a window that nobody can see.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ThrowSdlError("open the display");
    // An input method would keep the keys to itself.
    SDL_StopTextInput();
  }
  VideoSubsystem(const VideoSubsystem&) = delete;
  VideoSubsystem& operator=(const VideoSubsystem&) = delete;
  ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

Owned<SDL_Window> OpenWindow() {
  const std::string title = engine::Settings::GetString("applicationName", "Keel");
  const engine::Resolution size = Screen::resolution();
  return Own(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              size.width, size.height, SDL_WINDOW_RESIZABLE),
             "open the window");
}

std::filesystem::path FontFile() {
  // Joining an absolute path replaces the left side, so the default font is found where it is,
  // while a relative setting is looked up under the data path.
  return engine::Application::info().dataPath /
         engine::Settings::GetString("fontFile", kDefaultFontFile);
}

// At a height of 720, row 0 becomes 719 and row 719 becomes 0.
core::Vector2 FromBottomLeft(int x, int y) { return {x, Screen::resolution().height - 1 - y}; }

// Arrow keys repeat while they are held; submitting and cancelling take a fresh press.
void ForwardKey(const SDL_KeyboardEvent& key, ui::EventSystem& input) {
  switch (key.keysym.sym) {
    case SDLK_LEFT:
      return input.Move({-1, 0});
    case SDLK_RIGHT:
      return input.Move({1, 0});
    case SDLK_UP:
      return input.Move({0, 1});
    case SDLK_DOWN:
      return input.Move({0, -1});
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      // A key that is held must not answer the next box as well.
      if (!key.repeat) input.Submit();
      return;
    case SDLK_ESCAPE:
      if (!key.repeat) input.Cancel();
      return;
    default:
      return;
  }
}

void Forward(const SDL_Event& event, ui::EventSystem& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return input.MovePointer(FromBottomLeft(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      // Moved first, so that the press or release lands where the click happened, even if no
      // motion event came before it.
      input.MovePointer(FromBottomLeft(event.button.x, event.button.y));
      return event.type == SDL_MOUSEBUTTONDOWN ? input.PressPointer() : input.ReleasePointer();
    case SDL_MOUSEWHEEL:
      return input.Scroll({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_KEYDOWN:
      return ForwardKey(event.key, input);
    default:
      return;
  }
}

}  // namespace

bool HasDisplay() {
  const auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as no display.
    return value != nullptr && *value != '\0';
  };
  return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

class Window::State {
 public:
  // By now every member exists, so the window can take on the full-screen setting, which
  // OpenWindow does not apply.
  explicit State(engine::Host& host) : _host(host) { ApplyScreenSettings(); }

  void Handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
      engine::Application::Quit();
    } else if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
    } else if (const auto input = ui::EventSystem::current()) {
      Forward(event, *input);
    }
  }

 private:
  void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        return Screen::SetResolution(size(), Screen::isFullScreen());
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        // Maximizing a minimized window ends the pause just as restoring it does.
        _isMinimized = event.event == SDL_WINDOWEVENT_MINIMIZED;
        return _host.SetPaused(_isMinimized);
      default:
        return;
    }
  }

  [[nodiscard]] engine::Resolution size() const {
    engine::Resolution size;
    SDL_GetWindowSize(_window.get(), &size.width, &size.height);
    return size;
  }

  void ApplyScreenSettings() {
    // This mode takes the desktop's own size instead of switching the display's, so the window may
    // end up with another size than the one wanted. Draw then reports the real one.
    SDL_SetWindowFullscreen(_window.get(),
                            Screen::isFullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const engine::Resolution wanted = Screen::resolution();
    // A window that already has the size is left alone.
    if (wanted != size()) SDL_SetWindowSize(_window.get(), wanted.width, wanted.height);
  }

  void Draw() {
    if (_isMinimized) return;
    // The display may have refused the size that was asked for.
    if (Screen::resolution() != size()) Screen::SetResolution(size(), Screen::isFullScreen());
    // Looked at in every frame, so a change takes effect with the next one drawn.
    if (Screen::sleepTimeout == Screen::kNeverSleep) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
    _painter.Paint();
    SDL_RenderPresent(_renderer.get());
  }

  engine::Host& _host;
  // The order of these members matters. The video starts before the window opens, the renderer
  // needs the window, and the painter needs the renderer. They are destroyed the other way round,
  // with the subscriptions first, so no callback reaches a painter that is gone.
  VideoSubsystem _video;
  Owned<SDL_Window> _window = OpenWindow();
  Owned<SDL_Renderer> _renderer = Own(SDL_CreateRenderer(_window.get(), -1, 0), "draw");
  CanvasPainter _painter{*_renderer, FontFile()};
  bool _isMinimized = false;
  core::Subscription _drawing = engine::Host::onRender.Subscribe({this, &State::Draw});
  core::Subscription _resizing =
      Screen::onSettingsApplied.Subscribe({this, &State::ApplyScreenSettings});
  core::Subscription _copying = engine::Clipboard::onCopy.Subscribe([](const std::string& text) {
    // A failed copy is only logged, so it does not disturb the code that asked for it.
    if (SDL_SetClipboardText(text.c_str()) != 0) engine::Console::LogError(SDL_GetError());
  });
};

Window::Window(engine::Host& host) : _state(std::make_unique<State>(host)) {}

// Defined here, where State is complete, because the unique_ptr has to delete it.
Window::~Window() = default;

void Window::PollInput() {
  // Empties the queue in one call, so events do not pile up from frame to frame.
  for (SDL_Event event; SDL_PollEvent(&event);) _state->Handle(event);
}

}  // namespace desktop
