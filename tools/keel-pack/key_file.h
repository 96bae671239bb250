#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/bytes.h"

// A key file holds an Ed25519 private key: the line "keel-pack private key", then the key in
// Base64. The label tells it from a public key, which is bare Base64 of the same length, as are
// the key files that keel-pack wrote before it labelled them.
namespace pack {

inline constexpr std::string_view kPrivateKeyLabel = "keel-pack private key";

// None for a text that is not Base64 of a key's length, public or private.
[[nodiscard]] std::optional<core::Bytes> KeyFromBase64(std::string_view text);

// Makes a key that only its owner can read, and returns it. Never replaces a file: clients that
// were shipped with a key accept no other.
core::Bytes CreateKeyFile(const std::filesystem::path& path);

// Throws FormatError for a file that holds no labelled private key. For bare Base64 of a key's
// length the message says how to label a private key that is written so.
[[nodiscard]] core::Bytes ReadKeyFile(const std::filesystem::path& path);

}  // namespace pack
