// The look of the updater window, for a canvas of 1920 x 1080. It has no background of its own, so
// that the opening video shows behind it. An application may register another template in its
// place.

#include "launch/window/game_updater_window.h"
#include "platform/engine/resources.h"
#include "platform/engine/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"

namespace {

using engine::GameObject;
using engine::Ref;
using ui::CreateElement;
using ui::Placement;
using ui::TextAnchor;

const core::Color kBrightText = {0.96f, 0.97f, 1, 1};
const core::Color kBodyText = {0.82f, 0.86f, 0.92f, 1};
const core::Color kAccent = {0.09f, 0.38f, 0.75f, 1};
const core::Color kQuiet = {0.25f, 0.30f, 0.39f, 1};
const core::Color kPanel = {0.11f, 0.14f, 0.21f, 1};
const core::Color kShade = {0.01f, 0.02f, 0.05f, 0.78f};
// The same colour as kShade with no opacity, so a gradient between the two changes only in
// strength and not in hue.
const core::Color kNoShade = {0.01f, 0.02f, 0.05f, 0};

constexpr float kMargin = 140;
constexpr float kPadding = 56;

Ref<ui::Image> AddImage(std::string name, const Ref<GameObject>& parent, const Placement& placement,
                        core::Color color, float cornerRadius = 0) {
  const auto image = CreateElement(std::move(name), parent, placement)->AddComponent<ui::Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  return image;
}

Ref<ui::Text> AddText(std::string name, const Ref<GameObject>& parent, const Placement& placement,
                      float size, TextAnchor alignment, core::Color color = kBrightText) {
  const auto text = CreateElement(std::move(name), parent, placement)->AddComponent<ui::Text>();
  text->fontSize = size;
  text->alignment = alignment;
  text->color = color;
  return text;
}

void AddScrollView(const Ref<GameObject>& box) {
  // Two nested objects are called "Content": this outer one carries the ScrollRect that
  // MessageBox::Create looks up, and the one inside the viewport is what scrolls. The insets of
  // 168 and 148 clear both the rule, which ends 116 + 2 = 118 from the top, and the buttons, which
  // reach 48 + 88 = 136 from the bottom.
  const auto view =
      AddImage("Content", box, Placement::Fill(kPadding, 168, kPadding, 148), kPanel)->gameObject();
  // Leaves 24 free on the right: 8 for the scrollbar and 16 as a gap.
  const auto viewport = CreateElement("Viewport", view, Placement::Fill(0, 0, 24, 0));
  viewport->AddComponent<ui::RectMask>();
  // Starts at the top with no height and gets its size from the text through the fitter.
  // MessageBox::Create logs an error if its pivot is below 0.98.
  const auto content = CreateElement("Content", viewport, Placement::Row(1, 0, 0));
  content->AddComponent<ui::LayoutGroup>();
  content->AddComponent<ui::ContentSizeFitter>();
  AddText("Notice", content, Placement::Row(1, 0, 0), 34, TextAnchor::UpperLeft, kBodyText);

  const auto scroll = view->AddComponent<ui::ScrollRect>();
  scroll->content = content->GetComponent<ui::RectTransform>();
  const Placement edge = {
      .anchorMin = {1, 0}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {8, 0}};
  scroll->scrollbarHandle = ui::RectOf(*AddImage("Scrollbar", view, edge, kQuiet, 4));
}

// In the narrowest box, 960 wide, the row has 960 - 2 * 56 = 848, and the two buttons with their
// gap need 320 + 48 + 320 = 688.
void AddButtons(const Ref<GameObject>& box) {
  const auto row = CreateElement("Buttons", box, Placement::Row(0, 48, 88, kPadding));
  const auto layout = row->AddComponent<ui::LayoutGroup>();
  layout->direction = ui::LayoutGroup::Direction::Row;
  layout->childAlignment = TextAnchor::MiddleCenter;
  layout->spacing = 48;
  // The names are the paths that MessageBox::Create looks up, and their order is the order in the
  // row.
  for (const auto& [name, color] :
       {std::pair("btn_cancel", kQuiet), std::pair("btn_ok", kAccent)}) {
    const auto button = AddImage(name, row, {.sizeDelta = {320, 88}}, color, 16)->gameObject();
    button->AddComponent<ui::Button>();
    AddText("Text", button, Placement::Fill(), 36, TextAnchor::MiddleCenter);
  }
}

void AddBox(std::string name, const Ref<GameObject>& window, core::Vector2 size) {
  const auto box =
      CreateElement(std::move(name), window, Placement::At({0.5f, 0.5f}, {0, 28}, size));
  // Dims the whole screen, whatever its shape, and takes the clicks that miss the box.
  AddImage("Shade", box, {.sizeDelta = {10'000, 10'000}}, {0, 0, 0, 0.45f});
  // Negative insets let the edge stand out by 2 on each side of the panel that covers it. Its
  // radius is larger by the same 2, so the rim stays even around the corners.
  AddImage("Edge", box, Placement::Fill(-2, -2, -2, -2), kQuiet, 26);
  AddImage("Panel", box, Placement::Fill(), kPanel, 24);
  const auto title = Placement::Row(1, -36, 64, kPadding);
  // ShowMessageBox sets no title, so a cloned box shows this one until ShowNoticeWithTitle changes
  // it.
  AddText("Tip", box, title, 42, TextAnchor::UpperCenter)->text = "温馨提示";
  AddImage("Rule", box, Placement::Row(1, -116, 2, kPadding), kQuiet);
  AddScrollView(box);
  AddButtons(box);
}

Ref<GameObject> BuildWindow() {
  const auto root = CreateElement(GameUpdaterWindow::kTemplateName, nullptr);
  const auto window = CreateElement("UIWindow", root);
  AddImage("TopShade", window, Placement::Row(1, 0, 260), kShade)->bottomColor = kNoShade;
  // The colours are swapped against the top shade, so this one darkens towards the lower edge.
  AddImage("BottomShade", window, Placement::Row(0, 0, 380), kNoShade)->bottomColor = kShade;
  AddText("Title", window, Placement::Row(1, -64, 80, kMargin), 56, TextAnchor::MiddleLeft)->text =
      engine::Settings::GetString("applicationName", "Keel");
  AddText("Version", window, Placement::Row(0, 56, 40, kMargin), 28, TextAnchor::MiddleRight,
          kBodyText);

  const auto bar =
      AddImage("Slider", window, Placement::Row(0, 120, 16, kMargin), {1, 1, 1, 0.22f}, 8)
          ->gameObject();
  bar->AddComponent<ui::Slider>()->fillRect =
      ui::RectOf(*AddImage("Fill", bar, Placement::Fill(), {0.25f, 0.66f, 1, 1}, 8));
  // A child of the bar, because Awake looks for it at "UIWindow/Slider/txt_tips". Its offset
  // therefore counts from the bar: 120 + 36 = 156 above the bottom of the window.
  AddText("txt_tips", bar, Placement::Row(0, 36, 96), 34, TextAnchor::LowerLeft);

  // The names, "MessgeBox" included, must match the paths in Awake letter for letter. Of the
  // height, 168 + 148 = 316 goes to title and buttons, which leaves 192 for the text here and 382
  // in the two taller boxes.
  AddBox("MessgeBox", window, {960, 508});
  AddBox("Notice", window, {1200, 698});
  AddBox("UpgradeNotice", window, {1200, 698});
  // Added last, so that the objects which Awake looks up already exist.
  root->AddComponent<GameUpdaterWindow>();
  return root;
}

// Registers the builder during static initialisation, without a call from elsewhere. Nothing
// refers to this constant, so in a static library the linker must be made to keep this object
// file.
[[maybe_unused]] const bool kIsRegistered = [] {
  engine::Resources::AddTemplate(GameUpdaterWindow::kTemplateName, &BuildWindow);
  return true;
}();

}  // namespace
