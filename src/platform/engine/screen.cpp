#include "platform/engine/screen.h"

#include "platform/core/format.h"

namespace engine {
namespace {

Resolution currentResolution = {1280, 720};
bool currentFullScreen = false;
int currentTextureLimit = 0;

}  // namespace

std::string Resolution::ToString() const { return core::Format("{0} x {1}", width, height); }

Resolution Screen::resolution() { return currentResolution; }

bool Screen::isFullScreen() { return currentFullScreen; }

void Screen::SetResolution(Resolution resolution, bool fullScreen) {
  currentResolution = resolution;
  currentFullScreen = fullScreen;
  onSettingsApplied();
}

int Screen::masterTextureLimit() { return currentTextureLimit; }

void Screen::setMasterTextureLimit(int limit) {
  currentTextureLimit = limit;
  onSettingsApplied();
}

}  // namespace engine
