/*
 * Registers the engine's own types for reflection while static objects are initialised, Component
 * before Transform, which names it as its base.
 */
#include "platform/engine/engine_types.h"

#include "platform/engine/game_object.h"

namespace engine {
namespace {

[[maybe_unused]] const core::Type* const kTypes[] = {
    &RegisterEngineType<GameObject, void>(),
    &RegisterEngineType<Component, void>(),
    &RegisterEngineType<Transform>(),
};

}  // namespace
}  // namespace engine
