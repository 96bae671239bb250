/*
 * Looks an object up by path when the clip starts, not when the graph is built, and sets the text
 * of its ui::Text.
 */
#include "presentation/timeline/text_clip.h"

#include "platform/engine/console.h"
#include "platform/ui/text.h"

namespace Timeline {

void TLTMPTextPlayable::OnBehaviourPlay(const timeline::Playable&, const timeline::FrameData&) {
  const auto object = engine::GameObject::Find(txtPath);
  if (const auto component = object ? object->GetComponent<ui::Text>() : nullptr) {
    component->text = text;
  } else {
    // The ending tells the two failures apart: an object without a text component, or no object.
    engine::Console::LogError("错误, 路径" + txtPath + (object ? "找不到文本控件" : "找不到文本"));
  }
}

std::shared_ptr<timeline::PlayableBehaviour> TLTMPTextClip::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  auto behaviour = std::make_shared<TLTMPTextPlayable>();
  behaviour->txtPath = _textPath;
  behaviour->text = _text;
  return behaviour;
}

}  // namespace Timeline
