#pragma once

#include <string>

#include "platform/engine/component.h"

namespace rendering {

// A text that stands in the scene rather than on a canvas.
class TextMesh : public engine::Component {
 public:
  std::string text;

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& /*copies*/) override {
    text = static_cast<const TextMesh&>(source).text;
  }
};

}  // namespace rendering
