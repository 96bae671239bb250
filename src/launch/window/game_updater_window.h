#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/version/patch_info.h"
#include "launch/version/res_update_state.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

// What the player sees of the updater: a progress bar with a tip line, a version label and message
// boxes. It finds its parts by their paths in the template "GameUpdaterWindow". Main thread only.
class GameUpdaterWindow : public engine::Component {
 public:
  static constexpr const char* kTemplateName = "GameUpdaterWindow";

  // A title, a scrolling text and one or two buttons, on one object of the window.
  class MessageBox {
   public:
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<ui::Text> txtTip;
    engine::Ref<ui::Text> content;
    engine::Ref<ui::Text> txtOk;
    engine::Ref<ui::Text> txtCancel;
    // A box that its own OK action has shown again stays all the same.
    bool autoHideOnClickOk = true;

    void Create(const engine::Ref<engine::GameObject>& cloneObject);

    // Without `clickCancel` there is no cancel button. That button never hides the box by itself.
    void Show(std::string text, core::Action<> clickOK, std::string okTxt,
              core::Action<> clickCancel = nullptr, std::string cancelTxt = {});
    void Hide();
    [[nodiscard]] bool ActiveSelf() const { return gameObject->activeSelf(); }

    // Scrolls to the top again a frame later, when the text has its size.
    tasks::Routine ResetScroll();

   private:
    void OnClickYes();
    void OnClickCancel();
    void ScrollToTop();

    engine::Ref<ui::Button> _btnOK;
    engine::Ref<ui::Button> _btnCalcel;
    engine::Ref<ui::ScrollRect> _scrollRect;
    core::Action<> _clickOK;
    core::Action<> _clickCancel;
    core::Subscription _okSubscription;
    core::Subscription _cancelSubscription;
    unsigned _timesShown = 0;
  };

  // Makes a window from the template, under "UIRoot/Root". Throws when either is missing.
  static engine::Ref<GameUpdaterWindow> CreateInUIRoot();

  engine::Ref<ui::Text> txtVersion;

  // The result of the running update.
  [[nodiscard]] FrameWork::ResUpdateState updateState() const { return _updateState; }
  void setUpdateState(FrameWork::ResUpdateState state) { _updateState = state; }

  void UpdateProgress(float progress) { _slider->setValue(progress); }
  void UpdateTip(std::string tip) { _tips->text = std::move(tip); }
  void SetTip(std::string message) { UpdateTip(std::move(message)); }

  // These two replace the current box. The first keeps whatever title its box had last.
  void ShowMessageBox(std::string content, core::Action<> ok, core::Action<> cancel = nullptr,
                      std::string cancelTxt = {}, bool autoCloseOnOk = true);
  void ShowNoticeWithTitle(std::string content, std::string title, core::Action<> ok,
                           std::optional<std::string> okTxt = std::nullopt,
                           core::Action<> cancel = nullptr, std::string cancelTxt = {},
                           bool autoCloseOnOk = true);
  void CloseMessageBox();

  // The two fixed boxes, which leave the current one alone.
  void ShowNotice(const PatchNotice& notice, core::Action<> onOk, core::Action<> onCancel);
  void CloseNotice() { _notice.Hide(); }
  void ShowUpgradeNotice(const PatchNotice& notice);
  void CloseUpgradeNotice() { _upgradeNotice.Hide(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  tasks::Routine ShowFirstTip();
  MessageBox& ReplaceCurrentBox(bool autoCloseOnOk);

  engine::Ref<ui::Slider> _slider;
  engine::Ref<ui::Text> _tips;
  engine::Ref<engine::GameObject> _messageBoxObj;
  MessageBox _notice;
  MessageBox _upgradeNotice;
  std::vector<std::unique_ptr<MessageBox>> _msgBoxList;
  MessageBox* _currentTip = nullptr;
  FrameWork::ResUpdateState _updateState = FrameWork::ResUpdateState::None;
};
