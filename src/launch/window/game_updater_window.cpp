/*
 * Drives the updater's window by looking up the parts of its template by path and writing to them.
 * Ordinary messages go through ReplaceCurrentBox, which takes a hidden box from a pool or clones
 * one, hides the current box and makes the new one current; the notice and the upgrade notice have
 * fixed boxes of their own. A click reaches a box through the subscriptions made in Create and
 * runs the action that the last Show stored. Awake fills the references that the other methods
 * use, so it must have run before a tip, progress or box is shown.
 */
#include "launch/window/game_updater_window.h"

#include <algorithm>

#include "launch/version/patch_config.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/engine/resources.h"
#include "platform/tasks/waits.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Patch::Config::TipConfig;

// A pivot of 1 is the top edge, so the limit leaves a little slack: 0.99 passes and 0.5 is
// reported.
constexpr float kLowestContentPivot = 0.98f;
// Counted in UTF-16 units, not in bytes: 20 Chinese characters take 60 bytes in UTF-8 but only 20
// units, and so count as short.
constexpr std::size_t kShortestUpgradeNotice = 50;

// Gives null when nothing stands at the path. The path is relative to `root`, which must not be
// null itself.
Ref<GameObject> ObjectAt(const Ref<GameObject>& root, std::string_view path) {
  const auto found = root->transform()->Find(path);
  return found ? found->gameObject() : nullptr;
}

// The window uses the parts it finds without testing them, so a template has to provide each path
// named in Create and Awake.
template <class T>
Ref<T> PartAt(const Ref<GameObject>& root, std::string_view path) {
  const auto object = ObjectAt(root, path);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// Binds the box to its object, once, before the first Show. The labels are looked up from their
// buttons, so the buttons have to be found first.
void GameUpdaterWindow::MessageBox::Create(const Ref<GameObject>& cloneObject) {
  gameObject = cloneObject;
  txtTip = PartAt<ui::Text>(gameObject, "Tip");
  content = PartAt<ui::Text>(gameObject, "Content/Viewport/Content/Notice");
  _btnOK = PartAt<ui::Button>(gameObject, "Buttons/btn_ok");
  txtOk = PartAt<ui::Text>(_btnOK->gameObject(), "Text");
  _btnCalcel = PartAt<ui::Button>(gameObject, "Buttons/btn_cancel");
  txtCancel = PartAt<ui::Text>(_btnCalcel->gameObject(), "Text");
  _scrollRect = PartAt<ui::ScrollRect>(gameObject, "Content");

  // Both delegates hold the bare address of this box, so it must not move once it is created. The
  // pool keeps its boxes behind unique_ptr, and a growing vector then moves only the pointers.
  _okSubscription = _btnOK->onClick.Subscribe({this, &MessageBox::OnClickYes});
  _cancelSubscription = _btnCalcel->onClick.Subscribe({this, &MessageBox::OnClickCancel});
  _btnOK->gameObject()->SetActive(true);

  // A wrong pivot is only logged, and the box stays in use.
  if (_scrollRect->content->pivot.y < kLowestContentPivot) {
    engine::Console::LogError("PatchWindow的文本区域设置有问题(具体找kfw): " +
                              _scrollRect->transform()->parent()->gameObject()->name +
                              "/Content/Viewport/Content");
  }
}

void GameUpdaterWindow::MessageBox::Show(std::string text, core::Action<> clickOK,
                                         std::string okTxt, core::Action<> clickCancel,
                                         std::string cancelTxt) {
  // Lets OnClickYes notice that the box was shown again while its action ran.
  ++_timesShown;
  content->text = std::move(text);
  txtOk->text = std::move(okTxt);
  txtCancel->text = std::move(cancelTxt);
  _clickOK = std::move(clickOK);
  _clickCancel = std::move(clickCancel);
  // Tests the member because the move has left the parameter empty.
  _btnCalcel->gameObject()->SetActive(static_cast<bool>(_clickCancel));
  gameObject->SetActive(true);
  // Later siblings are drawn over earlier ones, so this brings the box to the front.
  gameObject->transform()->SetAsLastSibling();
  ScrollToTop();
  // A new box gets no late update before it is first drawn, and would show its buttons in a heap.
  if (const auto rect = gameObject->GetComponent<ui::RectTransform>()) ui::RebuildLayout(*rect);
  if (const auto events = ui::EventSystem::current()) events->Select(_btnOK->gameObject());
}

void GameUpdaterWindow::MessageBox::Hide() {
  content->text.clear();
  // This can happen inside the OK action itself, when that calls CloseMessageBox. The delegate
  // keeps its closure alive until the call returns.
  _clickOK = nullptr;
  gameObject->SetActive(false);
}

tasks::Routine GameUpdaterWindow::MessageBox::ResetScroll() {
  co_await tasks::NextFrame();
  ScrollToTop();
}

// Runs the action first and hides the box afterwards, unless the action has shown this same box
// again. If an action shows two messages in a row, the first takes another box and hides this one,
// and the second may then pick this one as idle; its count goes from 3 to 4, the comparison fails
// and the box stays.
void GameUpdaterWindow::MessageBox::OnClickYes() {
  const unsigned showing = _timesShown;
  if (_clickOK) _clickOK();
  if (autoHideOnClickOk && _timesShown == showing && gameObject) Hide();
}

void GameUpdaterWindow::MessageBox::OnClickCancel() {
  if (_clickCancel) _clickCancel();
}

void GameUpdaterWindow::MessageBox::ScrollToTop() {
  _scrollRect->content->SetInsetAndSizeFromTop(0, 0);
}

Ref<GameUpdaterWindow> GameUpdaterWindow::CreateInUIRoot() {
  const auto root = GameObject::Find("UIRoot/Root");
  if (!root) throw core::NullReferenceError("The scene has no object UIRoot/Root");
  const auto object = engine::Resources::Instantiate(kTemplateName);
  object->SetActive(true);
  object->transform()->SetParent(root->transform(), false);
  // Scale and position are relative to the parent, so they are set after it.
  object->transform()->localScale = core::Vector3(1);
  object->transform()->localPosition = core::Vector3(0);
  return object->GetComponent<GameUpdaterWindow>();
}

void GameUpdaterWindow::ShowMessageBox(std::string content, core::Action<> ok,
                                       core::Action<> cancel, std::string cancelTxt,
                                       bool autoCloseOnOk) {
  ReplaceCurrentBox(autoCloseOnOk)
      .Show(std::move(content), std::move(ok), PatchConfig::Tip(TipConfig::UpdateBtn1),
            std::move(cancel), std::move(cancelTxt));
}

void GameUpdaterWindow::ShowNoticeWithTitle(std::string content, std::string title,
                                            core::Action<> ok, std::optional<std::string> okTxt,
                                            core::Action<> cancel, std::string cancelTxt,
                                            bool autoCloseOnOk) {
  MessageBox& box = ReplaceCurrentBox(autoCloseOnOk);
  // Tests whether a label was passed, not whether it has text: an empty string gives a blank
  // button, and only nullopt gives the configured label.
  box.Show(std::move(content), std::move(ok),
           okTxt ? *okTxt : PatchConfig::Tip(TipConfig::UpdateBtn1), std::move(cancel),
           std::move(cancelTxt));
  box.txtTip->text = std::move(title);
  StartRoutine(box.ResetScroll());
}

// Does nothing without a current box. A closed box stays in the pool, hidden, until
// ReplaceCurrentBox takes it again.
void GameUpdaterWindow::CloseMessageBox() {
  if (MessageBox* box = std::exchange(_currentTip, nullptr)) box->Hide();
}

// A click on cancel leaves the notice open, so `onCancel` or its caller has to call CloseNotice.
// An empty `onCancel` removes that button.
void GameUpdaterWindow::ShowNotice(const PatchNotice& notice, core::Action<> onOk,
                                   core::Action<> onCancel) {
  _notice.Show(notice.content, std::move(onOk), notice.btn1, std::move(onCancel), notice.btn2);
  _notice.txtTip->text = notice.title;
}

void GameUpdaterWindow::ShowUpgradeNotice(const PatchNotice& notice) {
  // A short text is only reported; the notice is shown all the same.
  if (core::ToUtf16(notice.content).size() < kShortestUpgradeNotice) {
    engine::Console::LogWarning(core::Format("未配置更新公告 {0}", notice));
  }
  // With no action, a click on OK just hides the box.
  _upgradeNotice.Show(notice.content, nullptr, "");
  StartRoutine(_upgradeNotice.ResetScroll());
  _upgradeNotice.txtTip->text = notice.title;
}

void GameUpdaterWindow::Awake() {
  _slider = PartAt<ui::Slider>(gameObject(), "UIWindow/Slider");
  _tips = PartAt<ui::Text>(gameObject(), "UIWindow/Slider/txt_tips");
  txtVersion = PartAt<ui::Text>(gameObject(), "UIWindow/Version");
  // This object is never shown itself. It stays hidden as the source of the clones in the pool.
  _messageBoxObj = ObjectAt(gameObject(), "UIWindow/MessgeBox");
  _messageBoxObj->SetActive(false);
  _notice.Create(ObjectAt(gameObject(), "UIWindow/Notice"));
  _notice.gameObject->SetActive(false);
  _upgradeNotice.Create(ObjectAt(gameObject(), "UIWindow/UpgradeNotice"));
  _upgradeNotice.gameObject->SetActive(false);
}

void GameUpdaterWindow::Start() { StartRoutine(ShowFirstTip()); }

// Waits at least one frame, then polls each frame until the configuration exists. A tip that was
// set in the meantime is replaced.
tasks::Routine GameUpdaterWindow::ShowFirstTip() {
  do {
    co_await tasks::NextFrame();
  } while (!PatchConfig::runtimeConfigs());
  SetTip(PatchConfig::Tip(TipConfig::ResUpdateTipDefault));
}

// The next box is chosen before the current one is hidden, so an action may show a box while its
// own is about to hide itself.
GameUpdaterWindow::MessageBox& GameUpdaterWindow::ReplaceCurrentBox(bool autoCloseOnOk) {
  // Only the current box can be showing, so the pool needs no more than two: while A shows, the
  // first call clones B and hides A, and the next call finds A idle.
  const auto idle =
      std::ranges::find_if(_msgBoxList, [](const auto& box) { return !box->ActiveSelf(); });
  MessageBox* box = idle == _msgBoxList.end() ? nullptr : idle->get();
  if (!box) {
    box = _msgBoxList.emplace_back(std::make_unique<MessageBox>()).get();
    box->Create(_messageBoxObj->Clone(_messageBoxObj->transform()->parent()));
  }
  // The chosen box can be the current one, if its OK click has already hidden it. Hiding it twice
  // does no harm, because the caller's Show comes later.
  CloseMessageBox();
  box->autoHideOnClickOk = autoCloseOnOk;
  _currentTip = box;
  return *box;
}
