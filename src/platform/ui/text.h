#pragma once

#include <string>

#include "platform/core/delegate.h"
#include "platform/ui/graphic.h"

namespace ui {

// Lines of text, wrapped to the width of the rectangle.
class Text : public Graphic {
 public:
  std::string text;
  // In the units of the canvas.
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;

  // The height that the wrapped text needs; 0 while nothing draws text.
  [[nodiscard]] float preferredHeight() const { return measureHeight ? measureHeight(*this) : 0; }

  // Set by whatever has the font.
  static inline core::Delegate<float(const Text&)> measureHeight;

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override {
    Graphic::CopyFrom(source, copies);
    const auto& other = static_cast<const Text&>(source);
    text = other.text;
    fontSize = other.fontSize;
    alignment = other.alignment;
  }
};

}  // namespace ui
