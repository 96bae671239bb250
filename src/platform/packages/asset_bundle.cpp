/*
 * Reads a whole bundle into memory, checks it and splits it into assets. Every load ends in
 * LoadFromStream, which reads to the end, compares the CRC, checks the leading magic, then takes
 * pairs of location and content until nothing is left. The file forms first open a stream at an
 * offset, and the asynchronous forms run the same code through RunOnThread.
 */
#include "platform/packages/asset_bundle.h"

#include <algorithm>
#include <utility>

#include "platform/codec/digest.h"
#include "platform/core/error.h"
#include "platform/tasks/run_on_thread.h"

namespace packages {
namespace {

constexpr std::size_t kFileReadBufferSize = 1024 * 1024;

core::Bytes ReadToEnd(FileStream& stream, std::size_t readBufferSize) {
  const std::uint64_t length = stream.Length();
  // The min keeps the unsigned subtraction from wrapping: length 100 at position 120 gives 0
  // bytes, not a huge size.
  core::Bytes content(length - std::min(length, stream.Position()));
  for (std::span<std::uint8_t> rest = content; !rest.empty();) {
    const std::size_t count = stream.Read(rest.first(std::min(readBufferSize, rest.size())));
    if (count == 0) throw core::IoError("The bundle ended while it was being read");
    rest = rest.subspan(count);
  }
  return content;
}

core::ByteView Take(core::ByteView& rest, std::uint64_t count) {
  if (count > rest.size()) throw core::FormatError("The bundle is cut short");
  // The new rest is computed first, then exchange hands back the old one: of 10 bytes, a count of
  // 4 returns the first 4 and leaves 6.
  return std::exchange(rest, rest.subspan(count)).first(count);
}

// Eight bytes of size, the lowest first, and that many bytes.
core::ByteView TakeField(core::ByteView& rest) {
  const core::ByteView prefix = Take(rest, sizeof(std::uint64_t));
  std::uint64_t size = 0;
  // Widened before the shift, since i reaches 7 and an int cannot shift by 56. Bytes 5, 1 and six
  // zeros give 5 + 256 = 261.
  for (std::size_t i = 0; i < prefix.size(); ++i) size |= std::uint64_t{prefix[i]} << (8 * i);
  return Take(rest, size);
}

}  // namespace

AssetBundle AssetBundle::LoadFromStream(FileStream& stream, std::uint32_t crc,
                                        std::size_t readBufferSize) {
  const core::Bytes content = ReadToEnd(stream, readBufferSize);
  if (codec::Crc32(content) != crc) throw core::FormatError("The bundle has the wrong CRC");

  core::ByteView rest = content;
  if (core::AsText(Take(rest, kMagic.size())) != kMagic) {
    throw core::FormatError("The file is not a bundle");
  }
  AssetBundle bundle;
  bundle._sha256 = codec::Sha256(content);
  while (!rest.empty()) {
    const std::string_view location = core::AsText(TakeField(rest));
    const core::ByteView bytes = TakeField(rest);
    // The bytes are copied because content dies on return. If a location occurs twice, emplace
    // keeps the first.
    bundle._assets.emplace(location,
                           std::make_shared<TextAsset>(core::Bytes(bytes.begin(), bytes.end())));
  }
  return bundle;
}

tasks::Task<AssetBundle> AssetBundle::LoadFromStreamAsync(std::shared_ptr<FileStream> stream,
                                                          std::uint32_t crc,
                                                          std::size_t readBufferSize) {
  // The copied shared_ptr keeps the stream alive until the read is done.
  return tasks::RunOnThread([=] { return LoadFromStream(*stream, crc, readBufferSize); });
}

AssetBundle AssetBundle::LoadFromFile(const std::filesystem::path& path, std::uint32_t crc,
                                      std::uint64_t offset) {
  FileStream stream(path);
  stream.SetPosition(offset);
  return LoadFromStream(stream, crc, kFileReadBufferSize);
}

tasks::Task<AssetBundle> AssetBundle::LoadFromFileAsync(std::filesystem::path path,
                                                        std::uint32_t crc, std::uint64_t offset) {
  return tasks::RunOnThread([=] { return LoadFromFile(path, crc, offset); });
}

std::shared_ptr<const TextAsset> AssetBundle::Find(const std::string& location) const {
  const auto found = _assets.find(location);
  return found == _assets.end() ? nullptr : found->second;
}

}  // namespace packages
