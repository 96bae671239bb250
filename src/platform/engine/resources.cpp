#include "platform/engine/resources.h"

#include <map>

#include "platform/core/file.h"
#include "platform/engine/application.h"
#include "platform/engine/scene.h"

namespace engine {
namespace {

auto& Templates() {
  static std::map<std::string, Resources::Template, std::less<>> templates;
  return templates;
}

}  // namespace

std::optional<core::Bytes> Resources::Load(std::string_view name) {
  const std::filesystem::path file = Application::info().dataPath / "Resources" / name;
  if (std::error_code ignored; !std::filesystem::is_regular_file(file, ignored))
    return std::nullopt;
  return core::ReadFile(file);
}

void Resources::AddTemplate(std::string name, Template build) {
  Templates().insert_or_assign(std::move(name), std::move(build));
}

Ref<GameObject> Resources::Instantiate(std::string_view name) {
  const auto found = Templates().find(name);
  if (found == Templates().end()) return nullptr;
  Ref<GameObject> root;
  Scene::BuildTogether([&] { root = found->second(); });
  return root;
}

void Resources::UnloadUnusedAssets() { onUnloadUnused(); }

}  // namespace engine
