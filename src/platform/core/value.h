/*
 * Turns a C++ value into a tree of variants, choosing the form at compile time from the static
 * type. Containers, optionals and pointers call Of again for what they hold, while objects are
 * kept whole, for the reader to open through reflection. The order of the branches matters,
 * because many types would satisfy several of them.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/object.h"

namespace core {

// What a reflected field holds, in a form that a serialiser can walk without knowing its type.
struct Value {
  using List = std::vector<Value>;
  using Map = std::vector<std::pair<std::string, Value>>;

  // std::monostate comes first, so that a default Value holds nothing.
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string, List,
               Map, std::shared_ptr<const Object>>
      content;

  // An enumeration gives its number; an empty optional or pointer gives nothing.
  template <class T>
  [[nodiscard]] static Value Of(const T& value) {
    // Stands before the integer branches, since bool also counts as an unsigned integer and would
    // become a number. The same goes for char below, which becomes a text of one letter.
    if constexpr (std::same_as<T, bool> || std::floating_point<T>) {
      return {value};
    } else if constexpr (std::same_as<T, char>) {
      return {std::string(1, value)};
    } else if constexpr (std::signed_integral<T>) {
      return {std::int64_t{value}};
    } else if constexpr (std::unsigned_integral<T>) {
      return {std::uint64_t{value}};
    } else if constexpr (std::is_enum_v<T>) {
      return Of(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
      // Must precede the branches for pointers and containers: a std::string would otherwise
      // become a list of letters.
      return {std::string(value)};
    } else if constexpr (std::derived_from<T, Object>) {
      return {std::shared_ptr<const Object>(std::make_shared<T>(value))};
    } else if constexpr (std::convertible_to<const T&, std::shared_ptr<const Object>>) {
      // Shares the object instead of copying it. The next branch would follow the pointer and copy
      // the object as its static class, losing what a derived class adds.
      return value ? Value{std::shared_ptr<const Object>(value)} : Value{};
    } else if constexpr (requires { *value; }) {
      return value ? Of(*value) : Value{};
    } else if constexpr (requires { typename T::mapped_type; }) {
      // Keeps the order in which the map is walked, and turns keys of other types into text.
      Map map;
      for (const auto& [key, item] : value) {
        const FormatArg keyText(key);
        map.emplace_back(keyText.isNull() ? "null" : keyText.Text(), Of(item));
      }
      return {std::move(map)};
    } else {
      // What is left must work in a range-based for, or the code does not compile.
      List list;
      for (const auto& item : value) list.push_back(Of(item));
      return {std::move(list)};
    }
  }
};

}  // namespace core
