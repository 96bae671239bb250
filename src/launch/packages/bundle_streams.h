#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/packages/file_stream.h"

// Reads a bundle file whose head is scrambled with the bundle's name. That keeps casual tools out;
// what protects a bundle is the signed manifest. A wrong key just gives wrong bytes.
class BundleXORStream final : public packages::FileStream {
 public:
  static constexpr int HeadEncryptLen = 1024;

  // Throws ArgumentError for an empty key.
  BundleXORStream(std::filesystem::path path, std::string key);

  std::size_t Read(std::span<std::uint8_t> buffer) override;

  // Scrambles, or unscrambles, the bytes that lie at `position` in a file. The key is not empty.
  static void Scramble(std::span<std::uint8_t> bytes, std::uint64_t position, std::string_view key);

 private:
  std::string _xorKey;
};

// Reads a bundle file in which every byte is XORed with one constant.
class BundleStream final : public packages::FileStream {
 public:
  static constexpr std::uint8_t KEY = 0xa7;

  using FileStream::FileStream;

  std::size_t Read(std::span<std::uint8_t> buffer) override;
};
