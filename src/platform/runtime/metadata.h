#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

// Supplementary metadata describes code that was compiled into the application. Native assemblies
// carry all that they need, so an image is checked and recorded and has no further effect. Any
// thread may call these.
namespace runtime {

// An image is this line, followed by anything.
inline constexpr std::string_view kMetadataHeader = "keel-metadata 1\n";

// Whether an image describes exactly the compiled code, or may hold more.
enum class MetadataMode { Exact, SuperSet };

enum class LoadCode { Ok = 0, Refused = 1 };

[[nodiscard]] inline bool IsMetadataImage(core::ByteView image) {
  return core::AsText(image).starts_with(kMetadataHeader);
}

// Refuses an image without the header. Registering one again changes nothing.
[[nodiscard]] LoadCode RegisterMetadata(core::ByteView image, MetadataMode mode);

// By the images' SHA-256.
[[nodiscard]] std::map<std::string, MetadataMode> RegisteredMetadata();

}  // namespace runtime
