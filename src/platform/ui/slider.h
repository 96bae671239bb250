#pragma once

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace ui {

// A bar that shows a value from 0 to 1 by the width of its fill.
class Slider : public engine::Component {
 public:
  engine::Ref<RectTransform> fillRect;

  [[nodiscard]] float value() const { return _value; }
  void setValue(float value) {
    _value = value > 0 ? std::min(value, 1.0f) : 0;
    if (fillRect) fillRect->anchorMax.x = _value;
  }

 protected:
  void Awake() override { setValue(_value); }
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override {
    fillRect = copies(static_cast<const Slider&>(source).fillRect);
    _value = static_cast<const Slider&>(source)._value;
  }

 private:
  float _value = 0;
};

}  // namespace ui
