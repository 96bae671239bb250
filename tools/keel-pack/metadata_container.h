#pragma once

#include <filesystem>
#include <span>

namespace pack {

// Writes the two code assets that carry the supplementary metadata into `folder`: the container of
// these image files, and its index, which names each after its file. Throws FormatError for a file
// that the runtime would refuse.
void WriteMetadataContainer(std::span<const std::filesystem::path> images,
                            const std::filesystem::path& folder);

}  // namespace pack
