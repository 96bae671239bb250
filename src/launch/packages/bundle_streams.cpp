#include "launch/packages/bundle_streams.h"

#include <utility>

#include "platform/core/error.h"

BundleXORStream::BundleXORStream(std::filesystem::path path, std::string key)
    : FileStream(std::move(path)), _xorKey(std::move(key)) {
  if (_xorKey.empty()) throw core::ArgumentError("The key of a scrambled bundle is empty");
}

std::size_t BundleXORStream::Read(std::span<std::uint8_t> buffer) {
  const std::uint64_t position = Position();
  const std::size_t count = FileStream::Read(buffer);
  Scramble(buffer.first(count), position, _xorKey);
  return count;
}

void BundleXORStream::Scramble(std::span<std::uint8_t> bytes, std::uint64_t position,
                               std::string_view key) {
  for (std::size_t i = 0; i < bytes.size() && position + i < HeadEncryptLen; ++i) {
    bytes[i] ^= static_cast<std::uint8_t>(key[(position + i) % key.size()]);
  }
}

std::size_t BundleStream::Read(std::span<std::uint8_t> buffer) {
  const std::size_t count = FileStream::Read(buffer);
  for (std::uint8_t& byte : buffer.first(count)) byte ^= KEY;
  return count;
}
