#pragma once

#include <filesystem>

#include "platform/core/bytes.h"

// A key file is one line: an Ed25519 private key in Base64.
namespace pack {

// Makes a key that only its owner can read, and returns it. Never replaces a file: clients that
// were shipped with a key accept no other.
core::Bytes CreateKeyFile(const std::filesystem::path& path);

[[nodiscard]] core::Bytes ReadKeyFile(const std::filesystem::path& path);

}  // namespace pack
