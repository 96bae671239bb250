#include "platform/runtime/metadata.h"

#include <mutex>

#include "platform/codec/digest.h"

namespace runtime {
namespace {

std::mutex mutex;
std::map<std::string, MetadataMode> images;

}  // namespace

LoadCode RegisterMetadata(core::ByteView image, MetadataMode mode) {
  if (!IsMetadataImage(image)) return LoadCode::Refused;
  std::string digest = codec::Sha256(image);
  const std::lock_guard lock(mutex);
  images.emplace(std::move(digest), mode);
  return LoadCode::Ok;
}

std::map<std::string, MetadataMode> RegisteredMetadata() {
  const std::lock_guard lock(mutex);
  return images;
}

}  // namespace runtime
