/*
 * Ties a component's routines and cancellation to its own life, and tells the scene when its
 * enabled state is set.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine {

Ref<Transform> Component::transform() const { return _gameObject->transform(); }

void Component::setEnabled(bool enabled) {
  _enabled = enabled;
  Scene::Refresh(*this);
}

void Component::StartRoutine(tasks::Routine routine) {
  if (!isDestroyed()) _routines.Start(std::move(routine));
}

tasks::CancellationToken Component::destroyToken() {
  if (!_destruction) _destruction.emplace();
  // A token first asked for after the destruction must already be cancelled.
  if (isDestroyed()) _destruction->Cancel();
  return _destruction->token();
}

}  // namespace engine
