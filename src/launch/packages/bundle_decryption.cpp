#include "launch/packages/bundle_decryption.h"

#include <memory>

#include "launch/packages/bundle_streams.h"

using packages::AssetBundle;
using packages::BundleFileInfo;

AssetBundle Initializer::FileXORDecryption::LoadAssetBundle(const BundleFileInfo& file,
                                                            ManagedStream& managedStream) {
  managedStream = std::make_shared<BundleXORStream>(file.loadPath, file.bundleName);
  return AssetBundle::LoadFromStream(*managedStream, file.contentCrc, GetManagedReadBufferSize());
}

tasks::Task<AssetBundle> Initializer::FileXORDecryption::LoadAssetBundleAsync(
    const BundleFileInfo& file, ManagedStream& managedStream) {
  managedStream = std::make_shared<BundleXORStream>(file.loadPath, file.bundleName);
  return AssetBundle::LoadFromStreamAsync(managedStream, file.contentCrc,
                                          GetManagedReadBufferSize());
}

AssetBundle Initializer::FileStreamDecryption::LoadAssetBundle(const BundleFileInfo& file,
                                                               ManagedStream& managedStream) {
  managedStream = std::make_shared<BundleStream>(file.loadPath);
  return AssetBundle::LoadFromStream(*managedStream, file.contentCrc, GetManagedReadBufferSize());
}

tasks::Task<AssetBundle> Initializer::FileStreamDecryption::LoadAssetBundleAsync(
    const BundleFileInfo& file, ManagedStream& managedStream) {
  managedStream = std::make_shared<BundleStream>(file.loadPath);
  return AssetBundle::LoadFromStreamAsync(managedStream, file.contentCrc,
                                          GetManagedReadBufferSize());
}

AssetBundle Initializer::FileOffsetDecryption::LoadAssetBundle(const BundleFileInfo& file,
                                                               ManagedStream& managedStream) {
  managedStream = nullptr;
  return AssetBundle::LoadFromFile(file.loadPath, file.contentCrc, GetFileOffset());
}

tasks::Task<AssetBundle> Initializer::FileOffsetDecryption::LoadAssetBundleAsync(
    const BundleFileInfo& file, ManagedStream& managedStream) {
  managedStream = nullptr;
  return AssetBundle::LoadFromFileAsync(file.loadPath, file.contentCrc, GetFileOffset());
}
