/*
 * Creates and reads private key files and parses keys from Base64. Creation reserves the path
 * first and generates the key only once that succeeded. Reading goes by the label on the first
 * line: labelled text gives the key, bare text of a key's length gets an error with the command
 * that adds the label, and the rest gets a general error.
 */
#include "keel-pack/key_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace pack {
namespace {

// The path as a shell reads it back.
std::string ShellWord(const std::filesystem::path& path) {
  std::string text = path.string();
  // The cast matters: std::isalnum is undefined for a negative char, which a byte of a UTF-8 name
  // can be.
  const bool isPlain = !text.empty() && std::ranges::all_of(text, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("/._-+=:,@").find(c) != std::string_view::npos;
  });
  if (isPlain) return text;
  std::string word = "'";
  // A quote cannot be escaped inside single quotes, so it closes the word, adds \' and opens it
  // again: it's becomes 'it'\''s'.
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace

std::optional<core::Bytes> KeyFromBase64(std::string_view text) {
  core::Bytes key;
  try {
    key = codec::FromBase64(text);
  } catch (const core::FormatError&) {
    return std::nullopt;
  }
  if (key.size() != codec::ed25519::kKeySize) return std::nullopt;
  return key;
}

core::Bytes CreateKeyFile(const std::filesystem::path& path) {
  core::CreateFolders(std::filesystem::absolute(path).parent_path());
  // O_EXCL makes this fail when the path exists, even as a dangling link. The mode is set at
  // creation, so the file is never readable by others, not even before the key is in it.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) core::ThrowIoError("create", path);
  close(descriptor);

  core::Bytes key = codec::ed25519::NewPrivateKey();
  core::File file(path, core::File::Mode::Append);
  file.Write(core::AsBytes(core::Format("{0}\n{1}\n", kPrivateKeyLabel, codec::ToBase64(key))));
  file.Sync();
  return key;
}

core::Bytes ReadKeyFile(const std::filesystem::path& path) {
  // Copied into a string because the bytes read are a temporary, gone after this statement, while
  // the parts are used below.
  const std::string text(core::AsText(core::ReadFile(path)));
  const auto [label, rest] = core::SplitOnce(text, '\n');
  if (core::Trim(label) == kPrivateKeyLabel) {
    if (std::optional<core::Bytes> key = KeyFromBase64(rest)) return *std::move(key);
  } else if (const std::optional<core::Bytes> key = KeyFromBase64(text)) {
    throw core::FormatError(core::Format(
        "{0} holds a bare key, as a public key does, where --key takes the private key file that "
        "\"keel-pack key --out\" wrote. A private key file of keel-pack from before it labelled "
        "them looks the same: if this is one, the application's packagePublicKey is {1}; label it "
        "with: sed -i '1i {2}' {3}",
        path, codec::ToBase64(codec::ed25519::PublicKeyOf(*key)), kPrivateKeyLabel,
        ShellWord(path)));
  }
  throw core::FormatError(core::Format("{0} is not a key that \"keel-pack key\" made", path));
}

}  // namespace pack
