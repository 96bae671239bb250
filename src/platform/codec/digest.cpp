/*
 * Computes MD5 and SHA-256 through OpenSSL and CRC-32 through zlib. A Hasher is started by its
 * constructor, fed by Add and ended by Finish, in that order; Md5 and Sha256 run the three steps
 * over one buffer. A failing OpenSSL call surfaces as InvalidOperationError.
 */
#include "platform/codec/digest.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <array>

#include "platform/codec/text_encoding.h"
#include "platform/core/error.h"

namespace codec {
namespace {

void Expect(bool succeeded) {
  if (!succeeded) throw core::InvalidOperationError("The digest could not be computed");
}

std::string DigestOf(Hasher::Algorithm algorithm, core::ByteView bytes) {
  Hasher hasher(algorithm);
  hasher.Add(bytes);
  return hasher.Finish();
}

}  // namespace

Hasher::Hasher(Algorithm algorithm) : _context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  const EVP_MD* digest = algorithm == Algorithm::Md5 ? EVP_md5() : EVP_sha256();
  Expect(_context && EVP_DigestInit_ex(_context.get(), digest, nullptr) == 1);
}

void Hasher::Add(core::ByteView bytes) {
  Expect(EVP_DigestUpdate(_context.get(), bytes.data(), bytes.size()) == 1);
}

std::string Hasher::Finish() {
  // Has room for the longest digest. Finish uses only the first `size` bytes: 16 for MD5, which
  // gives 32 digits, and 32 for SHA-256.
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned size = 0;
  Expect(EVP_DigestFinal_ex(_context.get(), digest.data(), &size) == 1);
  return ToHex({digest.data(), size});
}

std::string Md5(core::ByteView bytes) { return DigestOf(Hasher::Algorithm::Md5, bytes); }

std::string Sha256(core::ByteView bytes) { return DigestOf(Hasher::Algorithm::Sha256, bytes); }

std::uint32_t Crc32(core::ByteView bytes, std::uint32_t previous) {
  // zlib answers a null pointer with its initial value instead of `previous`.
  if (bytes.empty()) return previous;
  // crc32_z takes a size_t, so a length above 4 GiB is not cut short.
  return static_cast<std::uint32_t>(crc32_z(previous, bytes.data(), bytes.size()));
}

}  // namespace codec
