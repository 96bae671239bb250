#pragma once

#include <optional>

#include "platform/ui/graphic.h"

namespace ui {

// A filled rectangle.
class Image : public Graphic {
 public:
  float cornerRadius = 0;
  // With this, the colour runs from `color` at the top to it.
  std::optional<core::Color> bottomColor;

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override {
    Graphic::CopyFrom(source, copies);
    cornerRadius = static_cast<const Image&>(source).cornerRadius;
    bottomColor = static_cast<const Image&>(source).bottomColor;
  }
};

}  // namespace ui
