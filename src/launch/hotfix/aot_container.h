#pragma once

#include "platform/core/bytes.h"

// The container of the supplementary metadata images: a sequence of chunks, each stored or one LZ4
// block. docs/game-code.md has the format.
namespace FrameWork {

// The chunks' contents, joined. Accepts any bytes, and allocates no more than they could decode
// to. Throws FormatError.
[[nodiscard]] core::Bytes ReadAotContainer(core::ByteView container);

// Never empty, because the loader takes an empty asset for a missing one.
[[nodiscard]] core::Bytes WriteAotContainer(core::ByteView blob);

}  // namespace FrameWork
