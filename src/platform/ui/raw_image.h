#pragma once

#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/texture.h"

namespace ui {

// A texture, tinted by the colour. It keeps its shape, and is cropped to cover the rectangle.
// Without a texture nothing is drawn.
class RawImage : public Graphic {
 public:
  std::shared_ptr<const Texture> texture;

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override {
    Graphic::CopyFrom(source, copies);
    texture = static_cast<const RawImage&>(source).texture;
  }
};

}  // namespace ui
