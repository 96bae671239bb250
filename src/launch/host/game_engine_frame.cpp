#include "foundation/settings/game_settings.h"
#include "launch/host/game_engine.h"
#include "platform/engine/time.h"

void GameEngine::Update() {
  const double now = engine::Time::realtimeSinceStartup();
  if (currentRealTime <= 0.0001f) currentRealTime = now;
  serverTime += now - currentRealTime;
  currentRealTime = now;
  deltaTime = GameSettings::SecondsToMs(engine::Time::deltaTime());
  unscaledDeltaTime = GameSettings::SecondsToMs(engine::Time::unscaledDeltaTime());

  if (!_isEnabled) {
    onPreUpdate();
    return;
  }
  engine::Guarded(onUpdate);
  if (_hotfixUpdate) _hotfixUpdate();
}

void GameEngine::LateUpdate() {
  if (_isEnabled && _hotfixLateUpdate) _hotfixLateUpdate();
}

void GameEngine::OnApplicationPause(bool paused) {
  if (_hotfixPause) _hotfixPause(paused);
  if (onGamePause) onGamePause(paused);
}
