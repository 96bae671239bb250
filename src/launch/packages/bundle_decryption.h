#pragma once

#include <cstddef>
#include <cstdint>

#include "launch/packages/initializer.h"
#include "platform/packages/services.h"

// For bundles whose head is scrambled with their name. This is the one that packages are given.
class Initializer::FileXORDecryption final : public packages::IDecryptionServices {
 public:
  packages::AssetBundle LoadAssetBundle(const packages::BundleFileInfo& file,
                                        ManagedStream& managedStream) override;
  tasks::Task<packages::AssetBundle> LoadAssetBundleAsync(const packages::BundleFileInfo& file,
                                                          ManagedStream& managedStream) override;

  [[nodiscard]] static std::size_t GetManagedReadBufferSize() { return 1024; }
};

// For bundles in which every byte is scrambled with BundleStream::KEY.
class Initializer::FileStreamDecryption final : public packages::IDecryptionServices {
 public:
  packages::AssetBundle LoadAssetBundle(const packages::BundleFileInfo& file,
                                        ManagedStream& managedStream) override;
  tasks::Task<packages::AssetBundle> LoadAssetBundleAsync(const packages::BundleFileInfo& file,
                                                          ManagedStream& managedStream) override;

  [[nodiscard]] static std::size_t GetManagedReadBufferSize() { return 1024; }
};

// For plain bundles that follow some bytes of padding.
class Initializer::FileOffsetDecryption final : public packages::IDecryptionServices {
 public:
  packages::AssetBundle LoadAssetBundle(const packages::BundleFileInfo& file,
                                        ManagedStream& managedStream) override;
  tasks::Task<packages::AssetBundle> LoadAssetBundleAsync(const packages::BundleFileInfo& file,
                                                          ManagedStream& managedStream) override;

  [[nodiscard]] static std::uint64_t GetFileOffset() { return 24; }
};
