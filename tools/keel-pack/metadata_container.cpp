/*
 * Joins metadata images into one block of bytes and builds an index of where each begins and how
 * long it is. The outputs are written only after every image has been accepted, so a bad image
 * leaves the existing files as they were.
 */
#include "keel-pack/metadata_container.h"

#include <cstdint>

#include "launch/hotfix/aot_container.h"
#include "launch/hotfix/aot_meta_element.h"
#include "launch/hotfix/hotfix_loader.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/runtime/metadata.h"

namespace pack {

void WriteMetadataContainer(std::span<const std::filesystem::path> images,
                            const std::filesystem::path& folder) {
  core::Bytes blob;
  AotMetaElement index;
  for (const std::filesystem::path& file : images) {
    const core::Bytes image = core::ReadFile(file);
    if (!runtime::IsMetadataImage(image)) {
      throw core::FormatError(core::Format("{0} does not begin with the line \"{1}\"", file,
                                           core::Trim(runtime::kMetadataHeader)));
    }
    // Offsets and sizes are stored as 32-bit signed numbers; checking the sum before adding the
    // image keeps both casts below in range.
    if (blob.size() + image.size() > INT32_MAX) {
      throw core::ArgumentError("The images must stay below 2 GiB together");
    }
    // Has to come before the insert, as the offset is the size so far: images of 100 and 50 bytes
    // get (0, 100) and (100, 50).
    index.aotElement.push_back({file.stem(), static_cast<std::int32_t>(blob.size()),
                                static_cast<std::int32_t>(image.size())});
    blob.insert(blob.end(), image.begin(), image.end());
  }

  using FrameWork::HotfixLoader;
  core::ReplaceFile(folder / HotfixLoader::AotDlls, FrameWork::WriteAotContainer(blob));
  core::ReplaceFile(folder / HotfixLoader::AotElements, core::AsBytes(index.ToJson()));
}

}  // namespace pack
