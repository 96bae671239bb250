/*
 * Looks up types and methods by name and calls them on live objects. Both Invoke forms go through
 * Call, which gives an empty result when it makes no call; GetTypeByTypeName adds a log line to
 * the silent FindType.
 */
#include "foundation/game_util/game_util.h"
#include "platform/core/type_name.h"
#include "platform/engine/console.h"
#include "platform/engine/engine_types.h"

namespace {

bool IsMissing(const core::Object* target) {
  const auto* sceneObject = dynamic_cast<const engine::Object*>(target);
  // Only engine objects can be destroyed while a pointer to them remains; others are missing only
  // when null.
  return !target || (sceneObject && sceneObject->isDestroyed());
}

}  // namespace

const core::Type* GameUtil::FindType(std::string_view typeName) {
  // With a module M, "Image" is tried as "Image", "M.Image,M" and "Image,M". The last form fits a
  // name that has its namespace already.
  for (const char* form : {"{0}", "{1}.{0},{1}", "{0},{1}"}) {
    const std::string name = core::Format(form, typeName, engine::kEngineModule);
    if (const core::Type* type = core::Type::Find(name)) return type;
  }
  return nullptr;
}

const core::Type* GameUtil::GetTypeByTypeName(std::string_view typeName) {
  const core::Type* type = FindType(typeName);
  if (!type) engine::Console::LogError("Error: Cannot find type " + std::string(typeName));
  return type;
}

void GameUtil::Invoke(core::Object* target, std::string_view methodName,
                      const std::vector<std::any>& args) {
  Call(target, methodName, args, std::nullopt);
}

std::any GameUtil::Call(core::Object* target, std::string_view methodName,
                        const std::vector<std::any>& args,
                        std::optional<std::type_index> returnType) {
  if (IsMissing(target)) return {};
  const core::Type* type = core::Type::Of(*target);
  const core::Method* method = type ? type->FindMethod(methodName) : nullptr;
  // The return type is compared before the call, so a method of another type is logged and not
  // run.
  if (method && (!returnType || method->returnType == *returnType)) {
    return method->Invoke(target, args);
  }
  const std::string typeName = type ? type->fullName() : core::FullTypeName(typeid(*target));
  engine::Console::LogError(core::Format("无法找到类型 {0}的方法 {1}", typeName, methodName));
  return {};
}
