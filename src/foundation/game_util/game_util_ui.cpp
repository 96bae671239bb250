#include <algorithm>

#include "foundation/game_util/game_util.h"
#include "platform/engine/console.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/renderer.h"
#include "platform/rendering/text_mesh.h"
#include "platform/rendering/volume.h"
#include "platform/timeline/animator.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace {

float* FindOwnFloat(const engine::GameObject& object, std::string_view name) {
  const auto renderer = object.GetComponent<rendering::Renderer>();
  if (!renderer || !renderer->sharedMaterial()) return nullptr;
  // Asked of the shared material first: a renderer that is not changed needs no copy.
  if (!renderer->sharedMaterial()->floats.contains(name)) return nullptr;
  return &renderer->material()->floats.find(name)->second;
}

}  // namespace

bool GameUtil::RaycastTarget(const ObjectRef& target, const ui::PointerEventData& data) {
  const std::vector<ObjectRef> hits = ui::EventSystem::current()->RaycastAll(data);
  return !target || std::find(hits.begin(), hits.end(), target) != hits.end();
}

void GameUtil::SetPivot(const TransformRef& target, float x, float y) {
  if (const auto rect = target.As<ui::RectTransform>()) rect->pivot = {x, y};
}

void GameUtil::SetLayoutGroupAlignment(const ComponentRef& target, int textAnchor) {
  if (const auto group = target.As<ui::LayoutGroup>()) {
    group->childAlignment = static_cast<ui::TextAnchor>(textAnchor);
  }
}

void GameUtil::ForceRebuildLayoutImmediate(const TransformRef& targetTrans) {
  const auto rect = targetTrans.As<ui::RectTransform>();
  if (!rect) return;
  if (const auto fitter = rect->gameObject()->GetComponentInChildren<ui::ContentSizeFitter>()) {
    fitter->SetLayoutVertical();
  }
  ui::RebuildLayout(*rect);
}

bool GameUtil::SetText(const ComponentRef& textComp, std::string_view text) {
  if (const auto label = textComp.As<ui::Text>()) {
    label->text = text;
    return true;
  }
  if (const auto mesh = textComp.As<rendering::TextMesh>()) {
    mesh->text = text;
    return true;
  }
  return false;
}

void GameUtil::SetColor(const engine::Ref<ui::Image>& img, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b, std::uint8_t a) {
  img->color = core::Color(r, g, b, a) / 255.0f;
}

void GameUtil::SetChildMaterialFloat(const TransformRef& targetTrans, std::string_view target,
                                     float value) {
  for (const TransformRef& child : targetTrans->children()) {
    if (float* property = FindOwnFloat(*child->gameObject(), target)) {
      *property = value;
      return;
    }
    SetChildMaterialFloat(child, target, value);
  }
}

float GameUtil::GetAnimatorClipLength(const engine::Ref<timeline::Animator>& animator) {
  if (!animator || !animator->controller()) return 0;
  const auto clips = animator->controller()->animationClips();
  return clips.empty() ? 0 : clips.front()->length;
}

core::Vector2 GameUtil::GetUIPointOfCamAndParent(const engine::Ref<rendering::Camera>& cam,
                                                 core::Vector3 position,
                                                 const engine::Ref<ui::RectTransform>& parent) {
  return parent->ScreenPointToLocalPoint(core::Vector2(cam->WorldToScreenPoint(position)));
}

void GameUtil::SetVolumeDepth(const ObjectRef& obj, bool isActive) {
  if (!obj) return engine::Console::LogError("参数obj为空");
  const auto volume = obj->GetComponent<rendering::Volume>();
  if (!volume) return engine::Console::LogError("对象 " + obj->name + " Volume组件为空");
  auto& depthOfField = volume->profile.depthOfField;
  if (!depthOfField) return engine::Console::LogError("Volume组件中没有找到DepthOfField属性");
  depthOfField->active = isActive;
}
