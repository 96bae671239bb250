#pragma once

#include <any>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

// Types by name at run time. See type_builder.h for how a type gets here. Registered types never
// change and live as long as the process. Any thread may register and look up.
namespace core {

struct Method {
  std::string name;
  bool isStatic = false;
  std::type_index returnType = typeid(void);
  // Without references and const.
  std::vector<std::type_index> parameterTypes;
  Delegate<std::any(Object*, std::span<const std::any>)> call;
  // A static method's own function pointer.
  std::any function;

  // `target` is ignored by a static method. The arguments must have exactly the parameters'
  // types; otherwise, and for a target of another class, this throws ArgumentError.
  std::any Invoke(Object* target, std::span<const std::any> args) const;

  // Throws ArgumentError unless this is a static method of exactly that signature.
  template <class Signature>
  [[nodiscard]] Delegate<Signature> AsDelegate() const {
    if (const auto* pointer = std::any_cast<Signature*>(&function)) return *pointer;
    throw ArgumentError("The method " + name + " does not have the expected signature");
  }
};

// A public field, or a property that can be read.
struct Field {
  std::string name;
  bool isProperty = false;
  // For an optional, the type that it holds.
  std::type_index type = typeid(void);
  Delegate<Value(const Object&)> read;
};

class Type {
 public:
  // The type that was registered for exactly this C++ class, or null.
  [[nodiscard]] static const Type* Of(std::type_index id);
  [[nodiscard]] static const Type* Of(const Object& object) { return Of(typeid(object)); }

  // "Space.Name,Module" looks in that module; "Space.Name" looks in each, oldest first.
  [[nodiscard]] static const Type* Find(std::string_view name);

  [[nodiscard]] std::type_index id() const { return _id; }
  // With its namespace, joined by points: "Space.Name".
  [[nodiscard]] const std::string& fullName() const { return _fullName; }
  [[nodiscard]] std::string_view name() const;
  // Null when the type was described without a base, or the base is not registered.
  [[nodiscard]] const Type* base() const { return Of(_baseId); }

  [[nodiscard]] bool IsInstance(const Object& object) const { return _isInstance(object); }

  // Throws InvalidOperationError when the class has no public constructor without arguments.
  [[nodiscard]] std::shared_ptr<Object> Create() const;

  // Static or not, inherited ones included. Null when there is none.
  [[nodiscard]] const Method* FindMethod(std::string_view name) const;
  [[nodiscard]] const Method* FindStaticMethod(std::string_view name) const;

  // In declared order, inherited ones first.
  [[nodiscard]] std::vector<const Field*> Fields() const;

 private:
  template <class, class>
  friend class TypeBuilder;

  Type() = default;

  std::type_index _id = typeid(void);
  std::type_index _baseId = typeid(void);
  std::string _fullName;
  bool (*_isInstance)(const Object&) = nullptr;
  std::shared_ptr<Object> (*_create)() = nullptr;
  std::vector<Method> _methods;
  std::vector<Field> _fields;
};

// A named set of types: the application's own, the engine's, or those of one loaded assembly.
class Module {
 public:
  // Where Keel's own types are, and those of a game that is linked into the program.
  [[nodiscard]] static Module& Application();
  // Creates the module at the first call.
  [[nodiscard]] static Module& Named(std::string_view name);

  [[nodiscard]] const std::string& name() const { return _name; }

  // Throws InvalidOperationError when the module has a type of that name.
  const Type& Add(Type type);

  [[nodiscard]] const Type* FindType(std::string_view fullName) const;

 private:
  explicit Module(std::string_view name) : _name(name) {}

  std::string _name;
  std::vector<std::unique_ptr<const Type>> _types;
};

}  // namespace core
