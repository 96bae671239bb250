#include "platform/desktop/window/alert.h"

#include "platform/desktop/window/sdl_support.h"

namespace desktop {

void ShowAlert(const std::string& title, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0) {
    ThrowSdlError("show a message box");
  }
}

}  // namespace desktop
