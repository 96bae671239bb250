#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/singletons/instance_mono.h"
#include "platform/packages/asset_handle.h"
#include "platform/tasks/task.h"

namespace packages {
class Package;
}

// Holds the default package once it is up to date, loads the code assets from it, and remembers its
// version for the next start. Main thread only.
class NativeResourceEngine : public InstanceMono<NativeResourceEngine> {
 public:
  // A loaded code asset. Whoever receives it releases it as soon as the bytes are copied.
  class HotfixCodeAsset {
   public:
    std::shared_ptr<const packages::TextAsset> textAsset;
    std::shared_ptr<packages::AssetHandle> handle;

    void Release();
  };

  static constexpr std::string_view EmptyAssetVersion = "Empty";

  // The version that was stored when the component woke, or EmptyAssetVersion.
  [[nodiscard]] static const std::string& assetVersion() { return _assetVersion; }
  // Stores the version for the next start. It neither saves the store nor changes `assetVersion`.
  static void SetAssetVersion(std::string_view version);

  // The location in the package of a code asset such as "Hotfix.dll.bytes".
  [[nodiscard]] static std::string GetHotfixAssetPath(std::string_view assetName);

  // Null when the load fails, which is logged. Null too, silently, unless the engine lives and the
  // singleton is ready.
  static tasks::Task<std::shared_ptr<HotfixCodeAsset>> LoadHotfixTextAsset(std::string assetName);

  // The same with a callback, which may be empty. It is called once, also after an exception.
  using OnLoaded = core::Action<const std::shared_ptr<HotfixCodeAsset>&>;
  static void LoadHotfixTextAsset(std::string assetName, OnLoaded callback);

  // From Init until Destroy.
  [[nodiscard]] bool isReady() const { return _defaultPackage != nullptr; }

  // Takes "DefaultPackage", creating it if need be, and makes it the package manager's default.
  // Ends at once, with true.
  tasks::Task<bool> Init();

  // Lets go of the package. The component stays on its object.
  void Destroy() override { _defaultPackage = nullptr; }

 protected:
  void OnAwake() override;

 private:
  static constexpr std::string_view HotfixBundleName = "HotFix";

  static tasks::Task<> LoadAndCall(std::string assetName, OnLoaded callback);

  static std::string _assetVersion;
  std::shared_ptr<packages::Package> _defaultPackage;
};
