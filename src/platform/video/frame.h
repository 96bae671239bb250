#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/bytes.h"

namespace video {

// A decoded picture: rows from the top, four bytes to a pixel (red, green, blue, alpha). Unlike a
// texture, it may be made on any thread.
struct Frame {
  // Copies pixels of that form whose rows begin `pitch` bytes apart.
  [[nodiscard]] static Frame FromRows(int width, int height, const std::uint8_t* rows,
                                      std::ptrdiff_t pitch) {
    Frame frame{width, height};
    const std::size_t rowSize = 4 * static_cast<std::size_t>(width);
    frame.pixels.reserve(rowSize * height);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = rows + y * pitch;
      frame.pixels.insert(frame.pixels.end(), row, row + rowSize);
    }
    return frame;
  }

  int width = 0;
  int height = 0;
  core::Bytes pixels;
};

}  // namespace video
