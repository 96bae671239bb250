/*
 * Works the updater window as a player would, clicking, dragging and scrolling, and reads the
 * result back from the objects on screen. The fixture creates one window under the UI root and
 * finds its boxes by their scroll views. The ok and cancel actions count their calls, so a test
 * can tell which button reached which box. Texts depend on PatchConfig, and layout on a frame
 * having passed, which is why some tests load or step first.
 */
#include "launch/window/game_updater_window.h"

#include "launch/version/patch_config.h"
#include "support/ui_fixture.h"

namespace {

class UpdaterWindow : public UiFixture {
 protected:
  static Object Part(const Object& under, std::string_view path) {
    return under->transform()->Find(path)->gameObject();
  }
  static std::string TextAt(const Object& under, std::string_view path) {
    return Part(under, path)->GetComponent<ui::Text>()->text;
  }
  static std::string MessageOf(const Object& box) {
    return TextAt(box, "Content/Viewport/Content/Notice");
  }

  // From back to front.
  std::vector<Object> Boxes(bool includeHidden = false) {
    // The scroll view is a direct child of its box, so its parent is the box itself. Hidden boxes
    // are left out unless asked for.
    std::vector<Object> boxes;
    for (const auto& view : root->GetComponentsInChildren<ui::ScrollRect>(includeHidden)) {
      boxes.push_back(view->transform()->parent()->gameObject());
    }
    return boxes;
  }
  Object TheBox() {
    // A wrong count is reported but does not stop the test; with no box at all, at() throws.
    EXPECT_EQ(Boxes().size(), 1);
    return Boxes().at(0);
  }

  // Without a frame in between: the buttons of a box are in place as soon as it is shown.
  void Answer(const char* button) { Click(Part(Boxes().back(), std::string("Buttons/") + button)); }

  const engine::Ref<GameUpdaterWindow> window = GameUpdaterWindow::CreateInUIRoot();
  int oks = 0;
  int cancels = 0;
  const core::Action<> ok = [this] { ++oks; };
  const core::Action<> cancel = [this] { ++cancels; };
};

TEST_F(UpdaterWindow, ShowsItsFirstTipOnceTheTextsExist) {
  // Five frames pass without texts, and the tip must stay empty instead of showing a missing one.
  Step(5);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(TextAt(window->gameObject(), "UIWindow/Slider/txt_tips"), "");
  Await(PatchConfig::LoadConfigs());
  Step();
  EXPECT_EQ(TextAt(window->gameObject(), "UIWindow/Slider/txt_tips"), "正在获取版本信息...");
  window->ShowMessageBox("text", ok);
  // No caption was given, so the button gets the default one.
  EXPECT_EQ(TextAt(TheBox(), "Buttons/btn_ok/Text"), "确认");
}

TEST_F(UpdaterWindow, TwoPooledBoxesTakeTurnsAndKeepTheirTitles) {
  // Counts the boxes that exist before a message is shown, so that the pooled ones can be told
  // apart below.
  const std::size_t fixedBoxes = Boxes(true).size();
  window->ShowNoticeWithTitle("first", "title", ok, "yes");
  const Object first = TheBox();
  EXPECT_EQ(TextAt(first, "Buttons/btn_ok/Text"), "yes");
  window->ShowMessageBox("second", ok);
  // TheBox also expects a single visible box, so the second message has hidden the first.
  EXPECT_NE(TheBox(), first);
  Answer("btn_ok");
  EXPECT_TRUE(Boxes().empty());

  window->ShowMessageBox("third", ok);
  // The box used first comes back with the new message, but ShowMessageBox sets no title and the
  // old one stays.
  EXPECT_EQ(TheBox(), first);
  EXPECT_EQ(MessageOf(first), "third");
  EXPECT_EQ(TextAt(first, "Tip"), "title");
  EXPECT_FALSE(Part(first, "Buttons/btn_cancel")->activeSelf());
  // Three messages have needed two boxes.
  EXPECT_EQ(Boxes(true).size(), fixedBoxes + 2);
  EXPECT_EQ(oks, 1);
}

TEST_F(UpdaterWindow, OnlyOkHidesABoxAndOnlyWhenAskedTo) {
  // The last argument keeps the box open after ok, so the three clicks all land on it: two oks and
  // one cancel.
  window->ShowMessageBox("stays", ok, cancel, "no", false);
  for (const char* button : {"btn_ok", "btn_cancel", "btn_ok"}) Answer(button);
  EXPECT_EQ(std::pair(oks, cancels), std::pair(2, 1));
  EXPECT_EQ(TextAt(TheBox(), "Buttons/btn_cancel/Text"), "no");

  window->ShowNotice({.title = "title", .content = "notice"}, ok, cancel);
  // The notice lies in front of the message box, so it is the last of Boxes and takes the click.
  // Cancel leaves it open.
  Answer("btn_cancel");
  EXPECT_EQ(MessageOf(Boxes().back()), "notice");
  Answer("btn_ok");
  // TheBox finds one box again, so ok hid the notice and left the message below it alone.
  EXPECT_EQ(MessageOf(TheBox()), "stays");
}

TEST_F(UpdaterWindow, AnActionMayShowTheNextBoxOrDestroyTheWindow) {
  // The next box is shown from inside the click on the first, so closing and reusing boxes must
  // not disturb the action still running.
  window->ShowMessageBox("first", [&] {
    window->CloseMessageBox();
    // Destroys the window while its own button is being handled; nothing after the action may
    // touch the window.
    window->ShowMessageBox("again", [&] { engine::DestroyImmediate(window->gameObject()); });
  });
  Answer("btn_ok");
  EXPECT_EQ(MessageOf(TheBox()), "again");
  Answer("btn_ok");
  Step();
  EXPECT_FALSE(window);
  EXPECT_THAT(console.exceptions(), testing::IsEmpty());
}

TEST_F(UpdaterWindow, WarnsOfAnUpgradeNoticeShorterThanFiftyUtf16Units) {
  // 46 letters, one unit for 更 and two for the emoji make 49 UTF-16 units. In UTF-8 it is 53
  // bytes, so counting bytes would miss the warning.
  const std::string fortyNine = std::string(46, 'a') + "更😀";
  window->ShowUpgradeNotice({.content = fortyNine + "a"});
  EXPECT_THAT(console.warnings(), testing::IsEmpty());
  window->ShowUpgradeNotice({.title = "title", .content = fortyNine});
  EXPECT_THAT(console.warnings(), testing::ElementsAre(testing::StartsWith("未配置更新公告 ")));
  // The warning does not hold the notice back.
  EXPECT_EQ(MessageOf(TheBox()), fortyNine);
  EXPECT_EQ(TextAt(TheBox(), "Tip"), "title");
}

TEST_F(UpdaterWindow, ALongTextScrollsWithinItsLimitsAndStartsAtTheTop) {
  // A fixed height makes the text taller than its viewport whatever the font.
  ui::Text::measureHeight = [](const ui::Text&) { return 1000.0f; };
  window->ShowNotice({.content = "long"}, ok, nullptr);
  Step();
  const ui::Rect view = ScreenRectOf(Part(TheBox(), "Content/Viewport"));
  const Object text = Part(TheBox(), "Content/Viewport/Content/Notice");
  // How far the top of the text stands above the top of the view: 0 at the start, more once
  // scrolled down.
  const auto scrolled = [&] { return ScreenRectOf(text).max.y - view.max.y; };

  const core::Vector2 inside = view.min + 20.0f;
  // Y grows upwards, so dragging up by 50 moves the text up by 50.
  Drag(inside, inside + core::Vector2(0, 50));
  EXPECT_FLOAT_EQ(scrolled(), 50);
  // Far more than there is to scroll; the text must stop with its lower edge on that of the view.
  input->Scroll({0, -1000});
  EXPECT_FLOAT_EQ(ScreenRectOf(text).min.y, view.min.y);

  window->ShowNotice({.content = "another"}, ok, nullptr);
  Step();
  // At the top an upward move changes nothing, which shows that the new text did not inherit the
  // old position.
  input->Move({0, 1});
  EXPECT_FLOAT_EQ(scrolled(), 0);
  input->Move({0, -1});
  EXPECT_GT(scrolled(), 0);
}

TEST_F(UpdaterWindow, ReportsAContentThatDoesNotHangFromItsTop) {
  // Works on a copy, so the window's own notice keeps its pivot.
  const Object box = Part(window->gameObject(), "UIWindow/Notice")->Clone();
  // A pivot of 1 is the top edge, so even this small distance has to be reported.
  box->GetComponentInChildren<ui::ScrollRect>(true)->content->pivot.y = 0.97f;
  GameUpdaterWindow::MessageBox().Create(box);
  EXPECT_THAT(console.errors(),
              testing::ElementsAre(testing::EndsWith(": Notice/Content/Viewport/Content")));
}

}  // namespace
