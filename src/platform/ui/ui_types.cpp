#include "platform/engine/engine_types.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using engine::RegisterEngineType;

[[maybe_unused]] const core::Type* const kTypes[] = {
    &RegisterEngineType<Button>(),
    &RegisterEngineType<Canvas>(),
    &RegisterEngineType<CanvasScaler>(),
    &RegisterEngineType<ContentSizeFitter>(),
    &RegisterEngineType<EventSystem>(),
    &RegisterEngineType<Graphic>(),
    &RegisterEngineType<Image, Graphic>(),
    &RegisterEngineType<LayoutGroup>(),
    &RegisterEngineType<RawImage, Graphic>(),
    &RegisterEngineType<RectMask>(),
    &RegisterEngineType<RectTransform, engine::Transform>(),
    &RegisterEngineType<ScrollRect>(),
    &RegisterEngineType<Slider>(),
    &RegisterEngineType<Text, Graphic>(),
};

}  // namespace
}  // namespace ui
