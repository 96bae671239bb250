#include "platform/engine/engine_types.h"
#include "platform/video/video_player.h"

namespace video {
namespace {

[[maybe_unused]] const core::Type* const kTypes[] = {
    &engine::RegisterEngineType<AudioSource>(),
    &engine::RegisterEngineType<VideoPlayer>(),
};

}  // namespace
}  // namespace video
