#pragma once

#include <concepts>
#include <memory>
#include <typeindex>

#include "platform/core/delegate.h"

// The base of every message on the bus.
class IUpdateEvent {
 public:
  virtual ~IUpdateEvent() = default;
};

// The process-wide bus for messages, by their exact class or by a number. Main thread only.
//
// Listeners are called newest first, and may change the bus while they are. Nothing is caught: an
// exception reaches the sender, and a delayed message that causes one stays queued.
class ZentuEvents {
 public:
  using Listener = core::Action<const IUpdateEvent&>;

  // Creates the object that delivers delayed messages. Throws if that is done already.
  static void Initalize();
  // Clears the bus and removes that object, if it was initialised.
  static void Destroy();
  // Drops every listener and every queued message.
  static void ClearAll();

  // A listener that is there already is not added again.
  static void Add(int eventId, const Listener& listener);
  static void Add(std::type_index type, const Listener& listener) { Add(IdOf(type), listener); }
  template <std::derived_from<IUpdateEvent> T>
  static void Add(const Listener& listener) {
    Add(typeid(T), listener);
  }

  static void Remove(int eventId, const Listener& listener);
  static void Remove(std::type_index type, const Listener& listener) {
    Remove(IdOf(type), listener);
  }
  template <std::derived_from<IUpdateEvent> T>
  static void Remove(const Listener& listener) {
    Remove(typeid(T), listener);
  }

  // Delivers inside the call, and allocates nothing.
  static void Broadcast(const IUpdateEvent& message);
  static void Broadcast(int eventId, const IUpdateEvent& message);

  // Delivers in a later frame, the newest message first.
  static void DelayMessage(std::shared_ptr<const IUpdateEvent> message);
  static void DelayMessage(int eventId, std::shared_ptr<const IUpdateEvent> message);

 private:
  class UpdaterDriver;

  static int IdOf(std::type_index type);
  static void Update();
};
