#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/timeline/timeline_asset.h"

namespace Timeline {

class TLTMPTextPlayable : public timeline::PlayableBehaviour {
 public:
  std::string txtPath;
  std::string text;

  void OnBehaviourPlay(const timeline::Playable& playable,
                       const timeline::FrameData& info) override;
};

// Writes a text into the ui::Text of the active object at a path when the clip starts, and leaves
// it there. What is not found is logged.
class TLTMPTextClip : public timeline::PlayableAsset {
 public:
  TLTMPTextClip(std::string textPath, std::string text)
      : _textPath(std::move(textPath)), _text(std::move(text)) {}

  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;

 private:
  std::string _textPath;
  std::string _text;
};

}  // namespace Timeline
