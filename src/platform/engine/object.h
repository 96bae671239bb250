#pragma once

#include <concepts>
#include <memory>

#include "platform/core/error.h"
#include "platform/core/object.h"

namespace engine {

// Something that the scene owns: a GameObject or a Component. Main thread only.
class Object : public core::Object, public std::enable_shared_from_this<Object> {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // For a member coroutine, which keeps the memory alive, to test after a wait.
  [[nodiscard]] bool isDestroyed() const { return _life == Life::Destroyed; }

 protected:
  Object() = default;

 private:
  friend class Scene;

  enum class Life { Live, BeingDestroyed, Destroyed };
  Life _life = Life::Live;
};

// How everybody but the scene holds an object. It keeps nothing alive, is false and equal to null
// once the object is destroyed, and throws NullReferenceError when it is used then.
//
// A plain pointer or reference taken from it stays valid until the end of the frame.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}
  Ref(T* object) : _pointer(object) {
    if (object) _object = object->weak_from_this();
  }

  template <class Derived>
    requires std::convertible_to<Derived*, T*>
  Ref(const Ref<Derived>& other) : Ref(other.get()) {}

  // Null once the object is destroyed.
  [[nodiscard]] T* get() const {
    const auto object = _object.lock();
    return object && !object->isDestroyed() ? _pointer : nullptr;
  }

  explicit operator bool() const { return get() != nullptr; }

  T* operator->() const {
    T* object = get();
    if (!object) throw core::NullReferenceError("The object is missing or has been destroyed");
    return object;
  }
  T& operator*() const { return *operator->(); }

  // Null when the object is of another class.
  template <class Other>
  [[nodiscard]] Ref<Other> As() const {
    return dynamic_cast<Other*>(get());
  }

  template <class Other>
  bool operator==(const Ref<Other>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::weak_ptr<const Object> _object;
  T* _pointer = nullptr;
};

// Destroys a component, or an object with its components and descendants, at the end of the frame.
// Until then it is live. What is missing or destroyed already is ignored. A transform goes only
// with its object.
void Destroy(const Ref<Object>& object);

// The same inside the call.
void DestroyImmediate(const Ref<Object>& object);

}  // namespace engine
