#include "launch/hotfix/aot_container.h"

#include <algorithm>
#include <cstdint>

#include "platform/codec/lz4_block.h"
#include "platform/core/error.h"

namespace FrameWork {
namespace {

constexpr std::uint64_t kCompressedFlag = 1;
constexpr std::uint64_t kFirstMultiPassFlag = 4;
constexpr int kMaxIntegerBytes = 10;
constexpr std::size_t kWrittenChunkSize = 1 << 20;

constexpr const char* kUnexpectedEnd = "Unexpected end of the metadata container";

void Append(core::Bytes& to, core::ByteView bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

core::ByteView Take(core::ByteView& rest, std::size_t count) {
  if (count > rest.size()) throw core::FormatError(kUnexpectedEnd);
  const core::ByteView taken = rest.first(count);
  rest = rest.subspan(count);
  return taken;
}

std::uint64_t TakeInteger(core::ByteView& rest) {
  std::uint64_t value = 0;
  for (int i = 0; i < kMaxIntegerBytes; ++i) {
    const std::uint64_t byte = Take(rest, 1).front();
    value |= (byte & 0x7F) << (7 * i);
    if (byte < 0x80) break;
  }
  return value;
}

std::size_t TakeLength(core::ByteView& rest) {
  const std::uint64_t length = TakeInteger(rest);
  if (length > INT32_MAX) throw core::FormatError("A chunk of the metadata container is too long");
  return length;
}

void TakeChunk(core::ByteView& rest, core::Bytes& blob) {
  const std::uint64_t flags = TakeInteger(rest);
  const std::size_t decodedLength = TakeLength(rest);
  if ((flags & kCompressedFlag) == 0) return Append(blob, Take(rest, decodedLength));

  const std::size_t compressedLength = TakeLength(rest);
  if (compressedLength > decodedLength) throw core::FormatError(kUnexpectedEnd);
  const core::ByteView block = Take(rest, compressedLength);
  if (flags >= kFirstMultiPassFlag) throw core::FormatError("Multi-pass chunks are not supported");
  if (decodedLength > 0) Append(blob, codec::DecompressLz4Block(block, decodedLength));
}

void AppendInteger(core::Bytes& to, std::uint64_t value) {
  for (; value >= 0x80; value >>= 7) to.push_back(static_cast<std::uint8_t>(value | 0x80));
  to.push_back(static_cast<std::uint8_t>(value));
}

void AppendChunk(core::Bytes& container, core::ByteView content) {
  const core::Bytes block = codec::CompressLz4Block(content);
  const bool compresses = block.size() < content.size();
  AppendInteger(container, compresses ? kCompressedFlag : 0);
  AppendInteger(container, content.size());
  if (compresses) AppendInteger(container, block.size());
  Append(container, compresses ? core::ByteView(block) : content);
}

}  // namespace

core::Bytes ReadAotContainer(core::ByteView container) {
  core::Bytes blob;
  blob.reserve(2 * container.size());
  while (!container.empty()) TakeChunk(container, blob);
  return blob;
}

core::Bytes WriteAotContainer(core::ByteView blob) {
  core::Bytes container;
  do {
    AppendChunk(container, Take(blob, std::min(blob.size(), kWrittenChunkSize)));
  } while (!blob.empty());
  return container;
}

}  // namespace FrameWork
