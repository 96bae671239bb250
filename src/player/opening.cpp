/*
 * Builds the opening under the interface root: a black background, the looping video, then a black
 * mask and the splash picture. Later siblings lie in front of earlier ones, so the order of
 * creation is the order of the layers. A small component moves the whole group to the front or the
 * back as the splash object becomes active or inactive.
 */
#include "player/opening.h"

#include <utility>

#include "platform/core/format.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/video/pictures.h"
#include "presentation/video/video_play_controller.h"

namespace player {
namespace {

constexpr core::Color kBlack{0, 0, 0, 1};

// Keeps its object in front of its siblings while the splash is up, and behind them otherwise.
class SplashOrder : public engine::Component {
 public:
  engine::Ref<engine::GameObject> splash;

 protected:
  void LateUpdate() override {
    const bool isInFront = splash && splash->activeSelf();
    // The exchange stores the new state and returns the old one, so siblings are reordered only on
    // a change. The initial false matches the first place that CreateOpening gives the object.
    if (std::exchange(_isInFront, isInFront) == isInFront) return;
    if (isInFront) {
      transform()->SetAsLastSibling();
    } else {
      transform()->SetAsFirstSibling();
    }
  }

 private:
  bool _isInFront = false;
};

std::shared_ptr<ui::Texture> ReadSplashPicture() {
  const auto file = engine::Application::info().streamingAssetsPath() / "Splash_Logo.png";
  try {
    return video::Pictures::Read(file);
  } catch (const std::exception& error) {
    engine::Console::LogError(core::Format("No splash picture in {0}: {1}", file, error.what()));
    // The null makes CreateOpening tell the controller to show no splash and leave SplashOrder
    // out, so the video stays behind the interface from the start.
    return nullptr;
  }
}

}  // namespace

void CreateOpening(const engine::Ref<engine::GameObject>& uiRoot) {
  const auto opening = ui::CreateElement("UIVideo", uiRoot);
  ui::CreateElement("bgBlack", opening)->AddComponent<ui::Image>()->color = kBlack;

  const auto screen = ui::CreateElement("Screen", opening);
  const auto player = screen->AddComponent<video::VideoPlayer>();
  player->target = screen->AddComponent<ui::RawImage>();
  player->isLooping = true;

  ui::CreateElement("MaskBg", opening)->AddComponent<ui::Image>()->color = kBlack;
  const auto splash = ui::CreateElement("SplashBg", opening)->AddComponent<ui::RawImage>();
  splash->texture = ReadSplashPicture();

  opening->AddComponent<VideoPlayController>()->showSplashScreen = splash->texture != nullptr;
  if (splash->texture) opening->AddComponent<SplashOrder>()->splash = splash->gameObject();
  opening->transform()->SetAsFirstSibling();
}

}  // namespace player
