/*
 * Creates keys, signs and verifies with Ed25519 through OpenSSL, which sees a raw key only for the
 * length of one call. PublicKeyOf and Sign load the private key through LoadPrivateKey and throw
 * on failure, while Verify answers false instead.
 */
#include "platform/codec/ed25519.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "platform/core/error.h"

namespace codec::ed25519 {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

void Expect(bool succeeded) {
  if (!succeeded) throw core::InvalidOperationError("The Ed25519 operation failed");
}

Key LoadPrivateKey(core::ByteView bytes) {
  if (bytes.size() != kKeySize) throw core::ArgumentError("An Ed25519 private key has 32 bytes");
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes.data(), bytes.size()),
          EVP_PKEY_free);
  Expect(key != nullptr);
  return key;
}

}  // namespace

core::Bytes NewPrivateKey() {
  core::Bytes key(kKeySize);
  // Any 32 random bytes make a valid Ed25519 private key, so nothing has to be tested or retried.
  Expect(RAND_priv_bytes(key.data(), kKeySize) == 1);
  return key;
}

core::Bytes PublicKeyOf(core::ByteView privateKey) {
  core::Bytes key(kKeySize);
  std::size_t size = key.size();
  // The temporary key lives until the end of the full expression, and so through the call.
  Expect(EVP_PKEY_get_raw_public_key(LoadPrivateKey(privateKey).get(), key.data(), &size) == 1);
  return key;
}

core::Bytes Sign(core::ByteView message, core::ByteView privateKey) {
  const Key key = LoadPrivateKey(privateKey);
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  core::Bytes signature(kSignatureSize);
  std::size_t size = signature.size();
  // The digest argument must be null, since Ed25519 does its own hashing.
  Expect(context && EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1);
  // Ed25519 takes the message in one call, not in pieces. `size` goes in as the room available.
  Expect(EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()) ==
         1);
  return signature;
}

bool Verify(core::ByteView message, core::ByteView signature, core::ByteView publicKey) {
  // Has to come first, because the call below reads kKeySize bytes whatever the view holds.
  if (publicKey.size() != kKeySize || signature.size() != kSignatureSize) return false;
  const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), kKeySize),
                EVP_PKEY_free);
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  const bool valid =
      key && context &&
      EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                       message.size()) == 1;
  // A leftover entry would be blamed on this thread's next TLS call.
  ERR_clear_error();
  return valid;
}

}  // namespace codec::ed25519
