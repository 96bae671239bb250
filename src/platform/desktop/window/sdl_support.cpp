/*
 * Turns SDL's last error into an IoError naming the step that failed.
 */
#include "platform/desktop/window/sdl_support.h"

#include "platform/core/format.h"

namespace desktop {

void ThrowSdlError(std::string_view what) {
  throw core::IoError(core::Format("Cannot {0}: {1}", what, SDL_GetError()));
}

}  // namespace desktop
