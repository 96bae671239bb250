/*
 * Collects the description of a class in a Type, which the conversion operator hands over as a
 * copy. Each member is wrapped in a lambda that hides its real type: methods take a target and a
 * span of std::any, fields turn into a Value. The public Method overloads differ only in how they
 * reach the function, and all end in AddMethod. Type mismatches therefore show up as exceptions at
 * the call, not at registration.
 */
#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/reflection.h"

namespace core {

// Describes a class for the reflection registry, one line for each member:
//
//   const core::Type& kType = core::Module::Application().Add(
//       core::TypeBuilder<Door, Furniture>("House.Door")
//           .Field("width", &Door::width)
//           .Method("Open", &Door::Open));
//
// A class that has only static methods need not derive from Object.
template <class T, class Base = void>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string fullName) {
    static_assert(std::is_void_v<Base> || std::derived_from<T, Base>);
    _type._id = typeid(T);
    _type._baseId = typeid(Base);
    _type._fullName = std::move(fullName);
    _type._isInstance = [](const Object& object) {
      return dynamic_cast<const T*>(&object) != nullptr;
    };
    // For a class that is abstract, lacks a default constructor or does not derive from Object,
    // `_create` is left as it was.
    if constexpr (std::derived_from<T, Object> && std::default_initializable<T>) {
      _type._create = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
    }
  }

  template <class Result, class... Params>
  TypeBuilder& Method(std::string name, Result (*function)(Params...)) {
    // The plain pointer is handed over as well, since its presence is what marks the method as
    // static. The target is ignored.
    return AddMethod<Result, Params...>(
        std::move(name), function,
        [function](Object*, const auto&... args) -> Result { return function(args...); });
  }

  template <class Result, class Class, class... Params>
  TypeBuilder& Method(std::string name, Result (Class::*method)(Params...)) {
    return AddMethod<Result, Params...>(std::move(name), {}, Bind(method));
  }

  template <class Result, class Class, class... Params>
  TypeBuilder& Method(std::string name, Result (Class::*method)(Params...) const) {
    return AddMethod<Result, Params...>(std::move(name), {}, Bind(method));
  }

  // Takes a data member, or the getter of a property.
  template <class Member>
  TypeBuilder& Field(std::string name, Member member) {
    using Declared = std::remove_cvref_t<std::invoke_result_t<Member, const T&>>;
    // The null pointer is never read; it only lets overload resolution choose a HeldType. A member
    // of type std::optional<int> is listed as int.
    _type._fields.push_back({
        .name = std::move(name),
        .isProperty = std::is_member_function_pointer_v<Member>,
        .type = HeldType(static_cast<const Declared*>(nullptr)),
        .read =
            [member](const Object& object) {
              // An object of another class makes the reference cast throw std::bad_cast.
              return Value::Of(std::invoke(member, dynamic_cast<const T&>(object)));
            },
    });
    return *this;
  }

  operator Type() const { return _type; }

 private:
  template <class Held>
  static std::type_index HeldType(const Held*) {
    return typeid(Held);
  }

  template <class Held>
  static std::type_index HeldType(const std::optional<Held>*) {
    return typeid(Held);
  }

  template <class MethodPointer>
  static auto Bind(MethodPointer method) {
    // Casts to T even when the method was inherited from a base. A null target fails the cast too,
    // and so ends in the same ArgumentError.
    return [method](Object* target, const auto&... args) -> decltype(auto) {
      auto* self = dynamic_cast<T*>(target);
      if (!self) throw ArgumentError("A method was called on an object of another class");
      return (self->*method)(args...);
    };
  }

  template <class Result, class... Params, class Call>
  TypeBuilder& AddMethod(std::string name, std::any function, Call call) {
    // The index sequence pairs each parameter with the argument at its position, so `args` must
    // hold an entry for each one. The match is by exact type, without conversions: an int passed
    // for a long throws std::bad_any_cast, while a parameter declared const std::string& expects a
    // std::string.
    const auto unpack = [call]<std::size_t... I>(Object* target,
                                                 [[maybe_unused]] std::span<const std::any> args,
                                                 std::index_sequence<I...>) -> Result {
      return call(target, std::any_cast<const std::remove_cvref_t<Params>&>(args[I])...);
    };
    const bool isStatic = function.has_value();
    _type._methods.push_back({
        .name = std::move(name),
        .isStatic = isStatic,
        .returnType = typeid(Result),
        .parameterTypes = {typeid(Params)...},
        .call = [unpack](Object* target, std::span<const std::any> args) -> std::any {
          // A void call has no result to store and gives an empty std::any. A returned reference
          // is stored as a copy of what it refers to.
          if constexpr (std::is_void_v<Result>) {
            unpack(target, args, std::index_sequence_for<Params...>());
            return {};
          } else {
            return unpack(target, args, std::index_sequence_for<Params...>());
          }
        },
        .function = std::move(function),
    });
    return *this;
  }

  Type _type;
};

}  // namespace core
