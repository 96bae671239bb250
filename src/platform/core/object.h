#pragma once

namespace core {

// The base of every class whose instances can be created, called or read through reflection.
class Object {
 public:
  virtual ~Object() = default;
};

}  // namespace core
