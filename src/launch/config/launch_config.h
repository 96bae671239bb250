#pragma once

#include <string>
#include <string_view>

#include "platform/core/reflection.h"
#include "platform/engine/component.h"
#include "platform/packages/play_mode.h"

enum class LoginOSType { None = 0, PC = 1, Android = 2, IOS = 3 };

// clang-format off
enum class TestServerSource {
  local_server1, local_server2, local_server3, local_server4, local_server5, local_server6,
  local_server7, local_server8, local_server9, local_server10, local_server11, local_server12,
  local_server13, local_server14, local_server15, local_server16,
  test1, test2, test3, test4, test5, test6, test7, test8, test9, test10, test11, test12, test13,
  test14,
};
// clang-format on

// The launch settings, a component of the start scene. Readers that find no `instance` use one
// that they construct themselves, for its defaults.
class LaunchConfig : public engine::Component {
 public:
  static constexpr std::string_view LoginUrlCacheKey = "PlayerLoginServerUrlCacheEditor";

  // The one that woke last, until it is destroyed.
  [[nodiscard]] static engine::Ref<LaunchConfig> instance() { return _instance; }

  const int mainVersion = 2;
  const int patchVersion = 16;
  // The login address in force.
  std::string realLoginUrl;

  // For the game logic.
  bool useEditorLoginUrl = false;
  LoginOSType edotorLoginOsType = LoginOSType::PC;
  bool enableHeartBeat = true;
  bool enableChooseServer = false;
  bool enableGuide = true;
  std::string customPatchServerUrl;

  // What only the scene sets, before the component wakes.
  struct SceneValues {
    std::string loginUrl;
    // These three are only stored.
    packages::PlayMode playMode = packages::PlayMode::EditorSimulateMode;
    TestServerSource serverSource = TestServerSource::local_server1;
    std::string customServerTag;
  };
  void SetSceneValues(SceneValues values) { _scene = std::move(values); }

  [[nodiscard]] packages::PlayMode playMode() const { return packages::PlayMode::HostPlayMode; }
  [[nodiscard]] std::string_view serverTag() const { return "vob_publish"; }
  [[nodiscard]] std::string GetFullVersionStr() const;

  void UpdateLoginUrl(std::string loginUrl);

  // The cached login address if it begins with "http://" or "https://", else the empty text.
  [[nodiscard]] static std::string GetLoginUrlCache();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Editor commands, reached by name through reflection.
  void UpdateRealUrl();
  void CLearUrl();

  static const core::Type& _type;
  static inline engine::Ref<LaunchConfig> _instance;

  SceneValues _scene;
};
