#pragma once

#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/events/zentu_events.h"

namespace GameBase::Event {

// One owner's listeners on the bus. They leave it together, at the latest with the group.
class UpdateEventGroup {
 public:
  UpdateEventGroup() = default;
  UpdateEventGroup(const UpdateEventGroup&) = delete;
  UpdateEventGroup& operator=(const UpdateEventGroup&) = delete;
  ~UpdateEventGroup() { RemoveAll(); }

  // For each of the message classes. Adding a listener again is a warning.
  template <std::derived_from<IUpdateEvent>... T>
  void Add(const ZentuEvents::Listener& listener) {
    (Add(typeid(T), listener), ...);
  }

  void RemoveAll();

 private:
  void Add(std::type_index type, const ZentuEvents::Listener& listener);

  std::vector<std::pair<std::type_index, ZentuEvents::Listener>> _cachedListener;
};

}  // namespace GameBase::Event
