/*
 * Lays out panels and buttons under the fixture's root and checks their screen rectangles, what a
 * raycast hits and which button a pointer or key reaches. Panels added later lie in front of
 * earlier ones, and the tests use this to cover things. Pointer position and selection persist
 * between input calls, so the order of those calls matters.
 */
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "support/ui_fixture.h"

namespace {

using core::Vector2;

class Ui : public UiFixture {
 protected:
  // The handler keeps a reference to clicks, so the counter must outlive every click on the
  // button.
  engine::Ref<ui::Button> AddButton(Vector2 corner, int& clicks) {
    const auto button = AddPanel(root, corner, {100, 100})->AddComponent<ui::Button>();
    button->onClick += [&clicks] { ++clicks; };
    return button;
  }

  std::vector<Object> HitsAt(Vector2 position) {
    ui::PointerEventData pointer;
    pointer.position = position;
    return input->RaycastAll(pointer);
  }
};

TEST_F(Ui, TheDesignFitsEveryScreenAndStretchesIntoWhatIsLeft) {
  const Object bar = ui::CreateElement("Bar", root, ui::Placement::Row(1, -30, 60, 120));
  const struct {
    engine::Resolution screen;
    // The tighter side sets the scale. At 960x540 it is 0.5: the side margin 120 becomes 60, the
    // top gap 30 becomes 15 (540 - 15 = 525) and the height 60 becomes 30. 2400x1080 keeps scale 1
    // and the bar takes the extra width; 960x1000 keeps 0.5 and the bar stays at the top.
    Vector2 min, max;
  } cases[] = {{{960, 540}, {60, 495}, {900, 525}},
               {{2400, 1080}, {120, 990}, {2280, 1050}},
               {{960, 1000}, {60, 955}, {900, 985}}};
  for (const auto& [screen, min, max] : cases) {
    engine::Screen::SetResolution(screen, false);
    EXPECT_EQ(ScreenRectOf(bar).min, min) << screen.ToString();
    EXPECT_EQ(ScreenRectOf(bar).max, max) << screen.ToString();
  }
}

TEST_F(Ui, ARaycastFindsWhatShowsFromFrontToBack) {
  const Object back = AddPanel(root, {0, 0}, {400, 400});
  const Object window = AddPanel(root, {0, 0}, {100, 100});
  window->AddComponent<ui::RectMask>();
  const Object masked = AddPanel(window, {0, 0}, {300, 300});
  AddPanel(root, {0, 0}, {400, 400})->SetActive(false);
  AddPanel(root, {0, 0}, {400, 400})->GetComponent<ui::Image>()->raycastTarget = false;

  // The two panels added last lie in front but are not hit: one is inactive, the other is no
  // raycast target.
  EXPECT_EQ(HitsAt({50, 50}), (std::vector{masked, window, back}));
  // The masked panel reaches 300, but its window clips it at 100, so only the back panel shows
  // here.
  EXPECT_EQ(HitsAt({200, 200}), std::vector{back});

  engine::GameObject::Find("UIRoot/Camera")->SetActive(false);
  // The canvas is drawn through this camera, so without it nothing shows and nothing can be hit.
  // Overlay mode needs no camera.
  EXPECT_TRUE(HitsAt({200, 200}).empty());
  uiRoot->GetComponent<ui::Canvas>()->renderMode = ui::RenderMode::ScreenSpaceOverlay;
  EXPECT_EQ(HitsAt({200, 200}), std::vector{back});
}

TEST_F(Ui, AClickIsAPressAndAReleaseOnTheSameButton) {
  int clicks = 0;
  const auto button = AddButton({0, 0}, clicks);
  Drag({50, 50}, {500, 50});
  Drag({500, 50}, {50, 50});
  EXPECT_EQ(clicks, 0);

  // The last drag ended at {50, 50}, so this press lands on the button.
  input->PressPointer();
  EXPECT_LT(button->brightness(), 1);
  // The button is destroyed in the middle of its own click. The Submit and the frame that follow
  // must cope with that and add no second click.
  button->onClick += [&] { engine::DestroyImmediate(button->gameObject()); };
  input->ReleasePointer();
  input->Submit();
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, KeysReachOnlyTheButtonsThatNothingCovers) {
  int left = 0, middle = 0, right = 0;
  input->Select(AddButton({0, 0}, left)->gameObject());
  AddButton({200, 0}, middle);
  AddButton({400, 0}, right);
  AddPanel(root, {200, 0}, {100, 100});

  // Nothing lies above, so the selection stays on the left button.
  input->Move({0, 1});
  input->Submit();
  // The middle button is covered, so the move skips it and selects the right one.
  input->Move({1, 0});
  input->Submit();
  AddPanel(root, {400, 0}, {100, 100});
  // The right button is still selected but now covered, so this Submit must not count.
  input->Submit();
  EXPECT_EQ(std::tuple(left, middle, right), std::tuple(1, 0, 1));
}

}  // namespace
