/*
 * Builds the home screen in code: a panel that fills its parent, texts for the release and the
 * frame rate, and the controls of a UI stress tool. ShowHomeScreen makes the panel and the texts,
 * then passes the panel to AddStressTool, which prepares a hidden tile and gives PerformanceTest
 * its template, buttons and labels. A button is a panel with a text on it, so AddButton rests on
 * AddPanel and AddText.
 */
#include "game/home_screen.h"

#include "game/releases.h"
#include "platform/core/format.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "presentation/tools/fps_counter.h"
#include "presentation/tools/performance_test.h"

namespace sample {
namespace {

using Object = engine::Ref<engine::GameObject>;
using ui::Placement;
using ui::TextAnchor;

const core::Color kAccent = {0.09f, 0.38f, 0.75f, 1};
constexpr int kTilesInRow = 24;
constexpr int kTileRows = 4;
constexpr float kTilePitch = 60;

// Takes the next place of a grid. When that is full, the tiles pile up.
class Tile : public engine::Component {
 protected:
  // The place follows from the tile's index among its siblings, and the columns are centred on
  // zero. Index 30 is column 6 of row 1: 6 - 11.5 = -5.5, times 60 gives x = -330 and y = -60.
  // Index 96 is back in row 0, on top of tile 0.
  void Awake() override {
    const int index = transform()->GetSiblingIndex();
    const int row = index / kTilesInRow % kTileRows;
    const core::Vector2 cell(index % kTilesInRow, -row);
    ui::RectOf(*this)->anchoredPosition =
        (cell - core::Vector2(kTilesInRow - 1, 0) / 2.0f) * kTilePitch;
  }
};

engine::Ref<ui::Text> AddText(const Object& parent, const Placement& placement, float size,
                              std::string text = {}) {
  auto label = ui::CreateElement("Text", parent, placement)->AddComponent<ui::Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

Object AddPanel(std::string name, const Object& parent, const Placement& placement,
                core::Color color, float cornerRadius) {
  Object panel = ui::CreateElement(std::move(name), parent, placement);
  const auto image = panel->AddComponent<ui::Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  return panel;
}

// The callers' x values lie 320 apart and a button is 280 wide, which leaves 40 between two.
engine::Ref<ui::Button> AddButton(const Object& screen, const std::string& label, float x) {
  const Object button =
      AddPanel(label, screen, Placement::At({0.5f, 0}, {x, 80}, {280, 80}), kAccent, 16);
  AddText(button, Placement::Fill(), 34, label);
  return button->AddComponent<ui::Button>();
}

void AddStressTool(const Object& screen) {
  const Object templates = ui::CreateElement("Templates", screen);
  // Switched off before the tile is made under it, so the template itself does not show up on the
  // screen.
  templates->SetActive(false);
  const Object tile = AddPanel("Tile", templates, {.sizeDelta = {52, 52}}, kAccent, 10);
  AddText(tile, Placement::Fill(), 26, std::to_string(HotfixRelease()));
  tile->AddComponent<Tile>();

  const auto tool = screen->AddComponent<PerformanceTest>();
  // The same template is entered 24 times, as many as one row of the grid holds.
  tool->testUI.assign(kTilesInRow, tile);
  tool->createBtn = AddButton(screen, "Create", -480);
  tool->inactiveBtn = AddButton(screen, "Hide", -160);
  tool->activeBtn = AddButton(screen, "Show", 160);
  tool->delBtn = AddButton(screen, "Delete", 480);
  tool->infoText1 = AddText(screen, Placement::Row(0, 236, 44), 30);
  tool->infoText2 = AddText(screen, Placement::Row(0, 192, 44), 30);
}

}  // namespace

void ShowHomeScreen() {
  // The parent is looked up by its path, so it must exist before this call.
  const Object screen = AddPanel("Home", engine::GameObject::Find("UIRoot/Root"), Placement::Fill(),
                                 {0.01f, 0.02f, 0.05f, 0.6f}, 0);
  AddText(screen, Placement::Row(1, -170, 150), 104, core::Format("Release {0}", HotfixRelease()));
  AddText(screen, Placement::Row(1, -330, 56), 36, DescribeHotfix());
  // Starts without text, and the FPSCounter goes on the same object as the label.
  const auto rate = AddText(screen, Placement::Row(1, -40, 56, 56), 36);
  // AddText centres every label, so this has to come after it.
  rate->alignment = TextAnchor::MiddleLeft;
  rate->gameObject()->AddComponent<FPSCounter>();
  AddStressTool(screen);
}

}  // namespace sample
