#pragma once

#include <cstddef>

#include "platform/core/bytes.h"

// Bare LZ4 blocks: no frame, no checksum, no size prefix.
namespace codec {

[[nodiscard]] core::Bytes CompressLz4Block(core::ByteView bytes);

// Throws FormatError unless `block` is one whole block that decodes to exactly `decodedSize`
// bytes. A size that the block could not reach is refused before anything is allocated.
[[nodiscard]] core::Bytes DecompressLz4Block(core::ByteView block, std::size_t decodedSize);

}  // namespace codec
