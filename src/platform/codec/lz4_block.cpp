/*
 * Packs and unpacks single LZ4 blocks in memory. A block does not record its decoded size, so the
 * caller has to store that beside it.
 */
#include "platform/codec/lz4_block.h"

#include <lz4.h>

#include <climits>

#include "platform/core/error.h"

namespace codec {
namespace {

// One more length byte makes a match 255 bytes longer, and nothing in the format does better.
constexpr std::size_t kMaxRatio = 255;

}  // namespace

core::Bytes CompressLz4Block(core::ByteView bytes) {
  // Checked before the cast, as LZ4 counts in int.
  if (bytes.size() > LZ4_MAX_INPUT_SIZE) throw core::ArgumentError("Too large for one LZ4 block");
  const int size = static_cast<int>(bytes.size());
  // The bound covers incompressible input; the buffer is then cut to the bytes written.
  core::Bytes block(LZ4_compressBound(size));
  block.resize(LZ4_compress_default(core::AsText(bytes).data(),
                                    reinterpret_cast<char*>(block.data()), size,
                                    static_cast<int>(block.size())));
  return block;
}

core::Bytes DecompressLz4Block(core::ByteView block, std::size_t decodedSize) {
  // A block of 10 bytes, for example, is refused for any size above 2550.
  if (block.size() > INT_MAX || decodedSize > INT_MAX || decodedSize > block.size() * kMaxRatio) {
    throw core::FormatError("The LZ4 block cannot decode to its stated size");
  }
  core::Bytes bytes(decodedSize);
  const int size = static_cast<int>(decodedSize);
  // The result is negative for damaged input and the decoded length otherwise, so a block that
  // ends early fails too.
  if (LZ4_decompress_safe(core::AsText(block).data(), reinterpret_cast<char*>(bytes.data()),
                          static_cast<int>(block.size()), size) != size) {
    throw core::FormatError("The LZ4 block is damaged");
  }
  return bytes;
}

}  // namespace codec
