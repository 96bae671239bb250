/*
 * Keeps one host folder to one signing key. Before a release, the check reads each .manifest file
 * directly in the folder and verifies it with the new public key; the first that fails ends the
 * check with an error. The key recorded in the folder does not decide anything, it only makes that
 * error more precise. Recording belongs after a release that succeeded.
 */
#include "keel-pack/host_key.h"

#include <optional>
#include <string>

#include "keel-pack/key_file.h"
#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// False too for a file that is not a signed manifest at all.
bool IsSignedWith(const core::Bytes& file, core::ByteView publicKey) {
  // The first line is the signature in Base64, and it covers the bytes after the first newline, so
  // a change to the body's line ends breaks it too.
  const auto [signatureLine, body] = core::SplitOnce(core::AsText(file), '\n');
  try {
    return codec::ed25519::Verify(core::AsBytes(body), codec::FromBase64(signatureLine), publicKey);
  } catch (const core::FormatError&) {
    return false;
  }
}

// None both when the file is absent and when its text is no key; the caller then gives the general
// message.
std::optional<core::Bytes> RecordedKey(const fs::path& folder) {
  const fs::path file = folder / kHostKeyFileName;
  if (!fs::is_regular_file(file)) return std::nullopt;
  return KeyFromBase64(core::AsText(core::ReadFile(file)));
}

}  // namespace

void ExpectHostKey(const fs::path& folder, core::ByteView publicKey) {
  // A folder that does not exist yet has no manifests to disagree with, so a first release passes.
  if (!fs::is_directory(folder)) return;
  const std::optional<core::Bytes> recorded = RecordedKey(folder);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".manifest") continue;
    const core::Bytes file = core::ReadFile(entry.path());
    if (IsSignedWith(file, publicKey)) continue;

    const std::string key = codec::ToBase64(publicKey);
    if (recorded && IsSignedWith(file, *recorded)) {
      throw core::ArgumentError(core::Format(
          "{0} is signed with the key whose public key is {1}, not with this one, whose public key "
          "is {2}: the clients of this host would refuse the release. Give --key the private key "
          "of {1}",
          entry.path(), codec::ToBase64(*recorded), key));
    }
    throw core::ArgumentError(core::Format(
        "{0} does not verify with this key, whose public key is {1}: it was signed with another "
        "key, or damaged, and the clients of this host would refuse the release. Give --key the "
        "private key whose public key is the packagePublicKey in the application's settings.json",
        entry.path(), key));
  }
}

void RecordHostKey(const fs::path& folder, core::ByteView publicKey) {
  const fs::path file = folder / kHostKeyFileName;
  const std::string text = codec::ToBase64(publicKey) + '\n';
  // An unchanged record is left untouched.
  if (fs::is_regular_file(file) && core::AsText(core::ReadFile(file)) == text) return;
  core::ReplaceFile(file, core::AsBytes(text));
}

}  // namespace pack
