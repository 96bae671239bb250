#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/core/error.h"

namespace core {

// One argument of Format: a number, a truth value, a text, an error, an enumeration (by its free
// ToString if it has one), an object with a ToString member, or nothing.
class FormatArg {
 public:
  using Value =
      std::variant<std::monostate, std::int64_t, std::uint64_t, float, double, std::string>;

  FormatArg() = default;
  FormatArg(std::nullptr_t) {}

  template <class T>
    requires(!std::convertible_to<const T&, std::span<const FormatArg>>)
  FormatArg(const T& value) : _value(Convert(value)) {}

  [[nodiscard]] bool isNull() const { return _value.index() == 0; }

  // `format` is empty, "D" or "X" with a digit count, "F" with a count of decimals, or a pattern
  // of zeros such as "00" or "0.00". What is not a number ignores it.
  [[nodiscard]] std::string Text(std::string_view format = {}) const;

 private:
  template <class T>
  static Value Convert(const T& value) {
    if constexpr (std::same_as<T, bool>) {
      return std::string(value ? "True" : "False");
    } else if constexpr (std::same_as<T, char>) {
      return std::string(1, value);
    } else if constexpr (std::signed_integral<T>) {
      return std::int64_t{value};
    } else if constexpr (std::unsigned_integral<T>) {
      return std::uint64_t{value};
    } else if constexpr (std::floating_point<T>) {
      return value;
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::derived_from<T, std::exception> ||
                         std::same_as<T, std::exception_ptr>) {
      return ErrorReport::Of(value).ToString();
    } else if constexpr (requires { value.has_value(); }) {
      return value.has_value() ? Convert(*value) : Value();
    } else if constexpr (requires { value.string(); }) {
      return value.string();
    } else if constexpr (requires { ToString(value); }) {
      return std::string(ToString(value));
    } else if constexpr (std::is_enum_v<T>) {
      return Convert(static_cast<std::underlying_type_t<T>>(value));
    } else {
      return std::string(value.ToString());
    }
  }

  Value _value;
};

// Composite formatting, for format texts that may arrive at run time. A placeholder is
// {index[,alignment][:format]}; doubled braces stand for a brace. A format text that is malformed
// or does not match its arguments throws FormatError.
[[nodiscard]] std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
[[nodiscard]] std::string Format(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(format, list);
}

}  // namespace core
