#include "platform/engine/engine_types.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/renderer.h"
#include "platform/rendering/text_mesh.h"
#include "platform/rendering/volume.h"

namespace rendering {
namespace {

[[maybe_unused]] const core::Type* const kTypes[] = {
    &engine::RegisterEngineType<Camera>(),
    &engine::RegisterEngineType<Renderer>(),
    &engine::RegisterEngineType<TextMesh>(),
    &engine::RegisterEngineType<Volume>(),
};

}  // namespace
}  // namespace rendering
