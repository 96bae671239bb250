/*
 * Reads the updater window into a plain snapshot by looking up its parts under fixed paths. A part
 * that is missing or hidden leaves its field empty. The paths have to match the names in the
 * window's hierarchy.
 */
#include "player/updater_view.h"

#include "platform/engine/game_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace player {
namespace {

using engine::Ref;
using engine::Transform;

template <class T>
Ref<T> VisiblePart(const Ref<Transform>& parent, const std::string& path) {
  const Ref<Transform> part = parent->Find(path);
  // activeInHierarchy also rules out a part whose own flag is on but whose parent is hidden.
  if (!part || !part->gameObject()->activeInHierarchy()) return nullptr;
  return part->gameObject()->GetComponent<T>();
}

std::string TextAt(const Ref<Transform>& parent, const std::string& path) {
  const auto label = VisiblePart<ui::Text>(parent, path);
  return label ? label->text : std::string();
}

UpdaterView::Choice ChoiceAt(const Ref<Transform>& box, const std::string& path) {
  return {VisiblePart<ui::Button>(box, path), TextAt(box, path + "/Text")};
}

}  // namespace

UpdaterView UpdaterView::Of(const Ref<engine::Component>& window) {
  const Ref<Transform> root = window ? window->transform()->Find("UIWindow") : nullptr;
  if (!root) return {};

  UpdaterView view = {.tip = TextAt(root, "Slider/txt_tips")};
  if (const auto slider = VisiblePart<ui::Slider>(root, "Slider")) view.progress = slider->value();
  for (const Ref<Transform>& child : root->children()) {
    Choice ok = ChoiceAt(child, "Buttons/btn_ok");
    // A visible OK button is what marks a child as a message box. Each later box overwrites the
    // one before, so the last sibling remains.
    if (!ok.button) continue;
    view.box = {TextAt(child, "Tip"), TextAt(child, "Content/Viewport/Content/Notice"),
                std::move(ok), ChoiceAt(child, "Buttons/btn_cancel")};
  }
  return view;
}

}  // namespace player
