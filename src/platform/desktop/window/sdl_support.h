#pragma once

#include <SDL.h>

#include <memory>
#include <string_view>

namespace desktop {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

template <class T>
using Owned = std::unique_ptr<T, SdlDeleter>;

// Throws IoError with SDL's last error, saying that it could not do `what`.
[[noreturn]] void ThrowSdlError(std::string_view what);

// Takes what an SDL function returned, or throws when that is null.
template <class T>
[[nodiscard]] Owned<T> Own(T* created, std::string_view what) {
  if (!created) ThrowSdlError(what);
  return Owned<T>(created);
}

}  // namespace desktop
