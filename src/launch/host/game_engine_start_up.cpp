#include <ranges>

#include "bridges/sdk/ny_sdk_manager.h"
#include "foundation/logging/game_logger.h"
#include "launch/host/game_engine.h"
#include "launch/hotfix/native_resource_engine.h"
#include "platform/core/thread_id.h"
#include "platform/core/type_builder.h"
#include "platform/engine/application.h"
#include "platform/engine/screen.h"

namespace {

constexpr const char* kObjectName = "GameEngine";

// Messages find their method by its name.
[[maybe_unused]] const core::Type& kType =
    core::Module::Application().Add(core::TypeBuilder<GameEngine, engine::Component>("GameEngine")
                                        .Method("OnNySDKCallback", &GameEngine::OnNySDKCallback));

// Deactivated as well: until the frame ends it could still start, update or take a message.
void Discard(const engine::Ref<engine::GameObject>& object) {
  if (!object) return;
  object->SetActive(false);
  engine::Destroy(object);
}

}  // namespace

void GameEngine::StartUp() {
  gameState = GameState::Initializing;
  GameLogger::instance().Start();

  if (HasInstance()) {
    engine::Console::LogWarning("游戏启动状态异常,当前已经有一个启动的GameEngine, 删除之");
    Dispose();
    // The old engine has just undone both.
    gameState = GameState::Initializing;
    GameLogger::instance().Start();
  }
  Discard(engine::GameObject::Find(kObjectName));
  const auto resourceEngines = engine::GameObject::FindComponents<NativeResourceEngine>();
  for (const auto& resources : std::views::reverse(resourceEngines))
    Discard(resources->gameObject());

  const auto object = engine::GameObject::Create(kObjectName);
  engine::Screen::sleepTimeout = engine::Screen::kNeverSleep;
  object->AddComponent<GameEngine>();
  if (engine::Application::info().isPlaying) object->KeepAcrossScenes();
  _destroyed = false;

  if (!_sdkInitialized) {
    SDK::NySdkManager::instance().Initialize();
    _sdkInitialized = true;
  }
}

void GameEngine::OnNySDKCallback(const std::string& param) {
  engine::Guarded([&] { SDK::NySdkManager::instance().OnCallback(param); });
}

void GameEngine::OnAwake() {
  _isEnabled = false;
  mainThreadId = core::CurrentThreadId();
  engine::Screen::setMasterTextureLimit(engine::Screen::masterTextureLimit());
}

void GameEngine::InitEntries(core::Action<> update, core::Action<> lateUpdate,
                             core::Action<> destroy, core::Action<bool> pause) {
  _hotfixUpdate = std::move(update);
  _hotfixLateUpdate = std::move(lateUpdate);
  _hotfixDestroy = std::move(destroy);
  _hotfixPause = std::move(pause);
}
