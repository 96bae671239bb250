#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/packages/package.h"
#include "platform/packages/simulated_manifest.h"

namespace packages {

// The packages of the process, by name. Main thread only.
class PackageManager {
 public:
  // Arranges for every package to be destroyed when the host shuts down. Once is enough, and
  // creating a package does it too.
  static void Initialize();

  // Throws ArgumentError when the name is taken, or could not be a file's.
  static std::shared_ptr<Package> CreatePackage(std::string_view name);
  static std::shared_ptr<Package> GetOrCreatePackage(std::string_view name);
  // Null when there is no such package; GetPackage then logs an error.
  [[nodiscard]] static std::shared_ptr<Package> TryGetPackage(std::string_view name);
  [[nodiscard]] static std::shared_ptr<Package> GetPackage(std::string_view name);

  // Aborts the package's operations, drops its services and frees its name. It writes nothing
  // afterwards, and its files stay. Does nothing when there is no such package.
  static void DestroyPackage(std::string_view name);

  // The package that the game loads from. Null once that has been destroyed.
  [[nodiscard]] static std::shared_ptr<Package> defaultPackage();
  static void SetDefaultPackage(std::shared_ptr<Package> package);

  // Everything that packages write lies in this folder of the persistent data.
  [[nodiscard]] static std::filesystem::path rootFolder();

  // Whether packages log what they do. Damage and errors are logged in any case.
  static inline bool logEnabled = true;
};

}  // namespace packages
