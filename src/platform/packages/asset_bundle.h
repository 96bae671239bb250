#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/packages/file_stream.h"
#include "platform/tasks/task.h"

namespace packages {

// The bytes of one asset. Immutable, so any thread may read it.
class TextAsset {
 public:
  explicit TextAsset(core::Bytes bytes) : _bytes(std::move(bytes)) {}

  [[nodiscard]] const core::Bytes& bytes() const { return _bytes; }
  [[nodiscard]] std::string_view text() const { return core::AsText(_bytes); }

 private:
  core::Bytes _bytes;
};

// The assets of one bundle file, in memory.
//
// Loading throws IoError, or FormatError when the content is malformed or does not have the given
// CRC-32. The asynchronous forms read on another thread.
class AssetBundle {
 public:
  static constexpr std::string_view kMagic = "KEELBND1";

  // Reads from the stream's position to its end, at most `readBufferSize` bytes at a time.
  [[nodiscard]] static AssetBundle LoadFromStream(FileStream& stream, std::uint32_t crc,
                                                  std::size_t readBufferSize);
  static tasks::Task<AssetBundle> LoadFromStreamAsync(std::shared_ptr<FileStream> stream,
                                                      std::uint32_t crc,
                                                      std::size_t readBufferSize);

  [[nodiscard]] static AssetBundle LoadFromFile(const std::filesystem::path& path,
                                                std::uint32_t crc, std::uint64_t offset = 0);
  static tasks::Task<AssetBundle> LoadFromFileAsync(std::filesystem::path path, std::uint32_t crc,
                                                    std::uint64_t offset = 0);

  // Of the very bytes that the assets were taken from.
  [[nodiscard]] const std::string& sha256() const { return _sha256; }

  // Null when the bundle holds no such asset.
  [[nodiscard]] std::shared_ptr<const TextAsset> Find(const std::string& location) const;

 private:
  AssetBundle() = default;

  std::string _sha256;
  std::map<std::string, std::shared_ptr<const TextAsset>> _assets;
};

}  // namespace packages
