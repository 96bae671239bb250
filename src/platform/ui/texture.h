#pragma once

#include "platform/core/bytes.h"

namespace ui {

// A picture that never changes: red, green, blue and alpha bytes, row by row from the top.
struct Texture {
  Texture(int width, int height, core::Bytes pixels)
      : width(width), height(height), pixels(std::move(pixels)) {}

  const int width;
  const int height;
  const core::Bytes pixels;
};

}  // namespace ui
