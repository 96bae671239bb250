#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/error.h"

namespace java {

// A Java exception, with its text and stack; or a class, method or field that is not there.
struct JavaError : core::Error {
  using core::Error::Error;
};

class Object;
class Peer;

// UTF-8, or Java's null.
using String = std::optional<std::string>;

// Nothing, boolean, short, int, long, String or any other object.
using Value =
    std::variant<std::monostate, bool, std::int16_t, std::int32_t, std::int64_t, String, Object>;
using Arguments = std::span<const Value>;

// A handle of a Java object, or null. A handle of a class reaches its static members. Copies share
// the object, and the last one releases it.
//
//   const bool accepted = activity.Call<bool>("pay", amount, std::int16_t{2});
//
// The C++ types of the arguments choose the Java types, as in Value. Every failure is a JavaError,
// also a result of another type than the one asked for, and any use of a null handle.
class Object {
 public:
  Object() = default;

  template <std::derived_from<Peer> Implementation>
  Object(std::shared_ptr<Implementation> peer) : _peer(std::move(peer)) {}

  explicit operator bool() const { return _peer != nullptr; }
  [[nodiscard]] Peer* peer() const { return _peer.get(); }

  // Call<void> ignores whatever the method returns.
  template <class Result = void, class... Args>
  Result Call(std::string_view method, const Args&... args) const;

  template <class Result>
  [[nodiscard]] Result Get(std::string_view field) const;

 private:
  [[nodiscard]] Peer& PeerFor(std::string_view member) const;

  template <class Result>
  static Result Expect(Value value, std::string_view member);

  std::shared_ptr<Peer> _peer;
};

// What stands behind a handle.
class Peer {
 public:
  virtual ~Peer() = default;

  virtual Value Call(std::string_view method, Arguments arguments) = 0;
  virtual Value Get(std::string_view field) = 0;
};

inline Peer& Object::PeerFor(std::string_view member) const {
  if (!_peer) throw JavaError("There is no Java object to ask for " + std::string(member));
  return *_peer;
}

template <class Result, class... Args>
Result Object::Call(std::string_view method, const Args&... args) const {
  const std::array<Value, sizeof...(Args)> arguments{Value(args)...};
  // The method may replace the handle that it is called through.
  const Object self = *this;
  return Expect<Result>(self.PeerFor(method).Call(method, arguments), method);
}

template <class Result>
Result Object::Get(std::string_view field) const {
  return Expect<Result>(PeerFor(field).Get(field), field);
}

template <class Result>
Result Object::Expect([[maybe_unused]] Value value, [[maybe_unused]] std::string_view member) {
  if constexpr (!std::is_void_v<Result>) {
    if (Result* result = std::get_if<Result>(&value)) return std::move(*result);
    throw JavaError("The Java member " + std::string(member) + " gave a value of another type");
  }
}

}  // namespace java
