#include "platform/core/reflection.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/core/text.h"
#include "platform/core/type_name.h"

namespace core {
namespace {

constexpr std::string_view kApplicationModule = "Application";

struct Registry {
  std::recursive_mutex mutex;
  std::vector<std::unique_ptr<Module>> modules;
  std::unordered_map<std::type_index, const Type*> typesById;
};

// Never destroyed: static objects of any shared object may use it until the process ends.
Registry& TheRegistry() {
  static auto& registry = *new Registry;
  return registry;
}

}  // namespace

std::any Method::Invoke(Object* target, std::span<const std::any> args) const {
  if (args.size() != parameterTypes.size()) {
    throw ArgumentError(Format("The method {0} takes {1} arguments, not {2}", name,
                               parameterTypes.size(), args.size()));
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (parameterTypes[i] != args[i].type()) {
      throw ArgumentError(Format("Argument {0} of the method {1} must be {2}, not {3}", i + 1, name,
                                 FullTypeName(parameterTypes[i]), FullTypeName(args[i].type())));
    }
  }
  return call(target, args);
}

const Type* Type::Of(std::type_index id) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const auto found = registry.typesById.find(id);
  return found == registry.typesById.end() ? nullptr : found->second;
}

const Type* Type::Find(std::string_view name) {
  const auto [typeName, moduleName] = SplitOnce(name, ',');
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  for (const auto& module : registry.modules) {
    if (!moduleName.empty() && module->name() != Trim(moduleName)) continue;
    if (const Type* type = module->FindType(typeName)) return type;
  }
  return nullptr;
}

std::string_view Type::name() const {
  return std::string_view(_fullName).substr(_fullName.rfind('.') + 1);
}

std::shared_ptr<Object> Type::Create() const {
  if (!_create) throw InvalidOperationError("Cannot create an instance of " + _fullName);
  return _create();
}

const Method* Type::FindMethod(std::string_view name) const {
  const auto found = std::ranges::find(_methods, name, &Method::name);
  if (found != _methods.end()) return &*found;
  const Type* inherited = base();
  return inherited ? inherited->FindMethod(name) : nullptr;
}

const Method* Type::FindStaticMethod(std::string_view name) const {
  const Method* method = FindMethod(name);
  return method && method->isStatic ? method : nullptr;
}

std::vector<const Field*> Type::Fields() const {
  const Type* inherited = base();
  std::vector<const Field*> fields = inherited ? inherited->Fields() : std::vector<const Field*>();
  for (const Field& field : _fields) fields.push_back(&field);
  return fields;
}

Module& Module::Application() { return Named(kApplicationModule); }

Module& Module::Named(std::string_view name) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  for (const auto& module : registry.modules) {
    if (module->name() == name) return *module;
  }
  return *registry.modules.emplace_back(new Module(name));
}

const Type& Module::Add(Type type) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  if (FindType(type.fullName())) {
    throw InvalidOperationError(Format("{0} already has a type {1}", _name, type.fullName()));
  }
  const Type& added = *_types.emplace_back(std::make_unique<Type>(std::move(type)));
  registry.typesById.emplace(added.id(), &added);
  return added;
}

const Type* Module::FindType(std::string_view fullName) const {
  const std::lock_guard lock(TheRegistry().mutex);
  for (const auto& type : _types) {
    if (type->fullName() == fullName) return type.get();
  }
  return nullptr;
}

}  // namespace core
