#include "keel-pack/key_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/file.h"
#include "platform/core/format.h"

namespace pack {

core::Bytes CreateKeyFile(const std::filesystem::path& path) {
  core::CreateFolders(std::filesystem::absolute(path).parent_path());
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) core::ThrowIoError("create", path);
  close(descriptor);

  core::Bytes key = codec::ed25519::NewPrivateKey();
  core::File file(path, core::File::Mode::Append);
  file.Write(core::AsBytes(codec::ToBase64(key) + '\n'));
  file.Sync();
  return key;
}

core::Bytes ReadKeyFile(const std::filesystem::path& path) {
  try {
    core::Bytes key = codec::FromBase64(core::AsText(core::ReadFile(path)));
    if (key.size() != codec::ed25519::kKeySize) throw core::FormatError("It has the wrong length");
    return key;
  } catch (const core::FormatError&) {
    throw core::FormatError(core::Format("{0} is not a key that \"keel-pack key\" made", path),
                            std::current_exception());
  }
}

}  // namespace pack
