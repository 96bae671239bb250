#pragma once

#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>

namespace core {

// The base of every error that Keel throws. Its kind is its class; it carries a message, the
// place that raised it and, optionally, the error that caused it.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message = {}, std::exception_ptr inner = nullptr,
                 std::source_location where = std::source_location::current())
      : std::runtime_error(message), _inner(std::move(inner)), _where(where) {}

  [[nodiscard]] const std::exception_ptr& inner() const { return _inner; }
  [[nodiscard]] const std::source_location& where() const { return _where; }

 private:
  std::exception_ptr _inner;
  std::source_location _where;
};

// clang-format off
struct ArgumentError : Error { using Error::Error; };
struct ArgumentNullError : ArgumentError { using ArgumentError::ArgumentError; };
struct ArgumentOutOfRangeError : ArgumentError { using ArgumentError::ArgumentError; };
struct FormatError : Error { using Error::Error; };
struct InvalidCastError : Error { using Error::Error; };
struct InvalidOperationError : Error { using Error::Error; };
struct IoError : Error { using Error::Error; };
struct NotImplementedError : Error { using Error::Error; };
struct NotSupportedError : Error { using Error::Error; };
struct NullReferenceError : Error { using Error::Error; };
// clang-format on

// An error of any class, taken apart for a log.
struct ErrorReport {
  std::string message;
  // "Kind: message", followed by " ---> Kind: message" for each inner error.
  std::string summary;
  // One line for each error of the chain that knows where it was raised.
  std::string trace;

  [[nodiscard]] static ErrorReport Of(const std::exception& error);
  [[nodiscard]] static ErrorReport Of(const std::exception_ptr& error);

  // The summary and the trace.
  [[nodiscard]] std::string ToString() const;
};

// "at file:line", the form of a trace line.
[[nodiscard]] std::string TraceLine(const std::source_location& where);

}  // namespace core
