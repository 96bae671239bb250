/*
 * Keeps the process's packages in one map, with the default package and the shutdown subscription
 * beside it. Creating a package checks its name and subscribes before the package is added.
 * Shutdown destroys the packages one by one through DestroyPackage, the same way as a caller
 * would.
 */
#include "platform/packages/package_manager.h"

#include <map>
#include <string>
#include <utility>

#include "platform/core/format.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"
#include "platform/packages/file_names.h"
#include "platform/packages/package_folders.h"

namespace packages {
namespace {

struct State {
  // The transparent comparison lets TryGetPackage search by string_view without building a string.
  std::map<std::string, std::shared_ptr<Package>, std::less<>> packages;
  std::shared_ptr<Package> defaultPackage;
  core::Subscription onShutdown;
};

State& TheState() {
  static State state;
  return state;
}

void DestroyAllPackages() {
  // Starts from the beginning on each pass, because DestroyPackage erases the entry and may run
  // code that changes the map.
  const auto& packages = TheState().packages;
  while (!packages.empty()) PackageManager::DestroyPackage(packages.begin()->first);
}

}  // namespace

void PackageManager::Initialize() {
  TheState().onShutdown = engine::Host::onShutdown.Subscribe(&DestroyAllPackages);
}

std::shared_ptr<Package> PackageManager::CreatePackage(std::string_view name) {
  if (!IsValidName(name) || TryGetPackage(name)) {
    throw core::ArgumentError(core::Format("The package name \"{0}\" is taken or invalid", name));
  }
  Initialize();
  auto package = std::make_shared<Package>(std::string(name));
  TheState().packages.emplace(name, package);
  return package;
}

std::shared_ptr<Package> PackageManager::GetOrCreatePackage(std::string_view name) {
  const auto package = TryGetPackage(name);
  return package ? package : CreatePackage(name);
}

std::shared_ptr<Package> PackageManager::TryGetPackage(std::string_view name) {
  const auto found = TheState().packages.find(name);
  return found == TheState().packages.end() ? nullptr : found->second;
}

std::shared_ptr<Package> PackageManager::GetPackage(std::string_view name) {
  auto package = TryGetPackage(name);
  if (!package) engine::Console::LogError(core::Format("There is no package {0}", name));
  return package;
}

// `name` may be a view of the map's own key, as it is at shutdown, so it is not used after the
// erase. The local pointer keeps the package alive until Destroy returns.
void PackageManager::DestroyPackage(std::string_view name) {
  const auto package = TryGetPackage(name);
  if (!package) return;
  State& state = TheState();
  // Erased before Destroy, so code that runs during the aborts no longer finds the package.
  state.packages.erase(package->name());
  if (state.defaultPackage == package) state.defaultPackage = nullptr;
  package->Destroy();
}

std::shared_ptr<Package> PackageManager::defaultPackage() { return TheState().defaultPackage; }

void PackageManager::SetDefaultPackage(std::shared_ptr<Package> package) {
  TheState().defaultPackage = std::move(package);
}

std::filesystem::path PackageManager::rootFolder() { return PackageFolders::Root(); }

}  // namespace packages
