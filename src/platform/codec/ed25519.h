#pragma once

#include <cstddef>

#include "platform/core/bytes.h"

// Ed25519 signatures. Keys are raw: 32 bytes each. A private key of another size throws
// ArgumentError.
namespace codec::ed25519 {

inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kSignatureSize = 64;

[[nodiscard]] core::Bytes NewPrivateKey();
[[nodiscard]] core::Bytes PublicKeyOf(core::ByteView privateKey);
[[nodiscard]] core::Bytes Sign(core::ByteView message, core::ByteView privateKey);

// False too when the key or the signature is malformed.
[[nodiscard]] bool Verify(core::ByteView message, core::ByteView signature,
                          core::ByteView publicKey);

}  // namespace codec::ed25519
