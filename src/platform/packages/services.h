#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/packages/asset_bundle.h"
#include "platform/packages/file_stream.h"
#include "platform/tasks/task.h"

// What an application plugs into a package. All of it is called on the main thread.
namespace packages {

struct BundleFileInfo {
  std::string bundleName;
  std::filesystem::path loadPath;
  std::uint32_t contentCrc = 0;
};

// Opens bundle files that are not stored plain. `managedStream` receives the stream that was
// opened, if any. Failures are thrown, at once or through the task.
class IDecryptionServices {
 public:
  using ManagedStream = std::shared_ptr<FileStream>;

  virtual ~IDecryptionServices() = default;

  [[nodiscard]] virtual AssetBundle LoadAssetBundle(const BundleFileInfo& file,
                                                    ManagedStream& managedStream) = 0;
  virtual tasks::Task<AssetBundle> LoadAssetBundleAsync(const BundleFileInfo& file,
                                                        ManagedStream& managedStream) = 0;
};

// Knows which files ship with the application.
class IBuiltinQueryServices {
 public:
  virtual ~IBuiltinQueryServices() = default;

  // `fileCRC` is eight lower-case hexadecimal digits.
  [[nodiscard]] virtual bool Query(const std::string& packageName, const std::string& bundleName,
                                   const std::string& fileName, const std::string& fileCRC,
                                   std::span<const std::string> tags) = 0;
};

// Turns a file name into its addresses on the resource host.
class IRemoteServices {
 public:
  virtual ~IRemoteServices() = default;

  [[nodiscard]] virtual std::string MainUrl(const std::string& fileName) = 0;
  [[nodiscard]] virtual std::string FallbackUrl(const std::string& fileName) = 0;
};

}  // namespace packages
