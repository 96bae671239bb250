#pragma once

#include <optional>

#include "platform/engine/component.h"

namespace rendering {

struct DepthOfField {
  bool active = true;
};

// The effects that a volume has.
struct VolumeProfile {
  std::optional<DepthOfField> depthOfField;
};

// Post-processing settings, for a pipeline that applies them.
class Volume : public engine::Component {
 public:
  VolumeProfile profile;

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& /*copies*/) override {
    profile = static_cast<const Volume&>(source).profile;
  }
};

}  // namespace rendering
