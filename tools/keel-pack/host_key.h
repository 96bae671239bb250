#pragma once

#include <filesystem>
#include <string_view>

#include "platform/core/bytes.h"

// The key that the releases in a host's folder are signed with. Clients trust one public key, so
// every manifest in the folder must verify with it. The folder records that public key in a file of
// its own, which clients never fetch, so that a refusal can name the key that the folder expects.
namespace pack {

inline constexpr std::string_view kHostKeyFileName = "packagePublicKey";

// Throws ArgumentError, naming both public keys where the folder records the other, when a manifest
// in the folder does not verify with this one.
void ExpectHostKey(const std::filesystem::path& folder, core::ByteView publicKey);

// Records the public key, in Base64 as the setting holds it.
void RecordHostKey(const std::filesystem::path& folder, core::ByteView publicKey);

}  // namespace pack
