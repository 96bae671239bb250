/*
 * Mirrors each registration on the bus in _cachedListener, so that RemoveAll can take back what
 * this group added.
 */
#include "foundation/events/update_event_group.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/type_name.h"
#include "platform/engine/console.h"

namespace GameBase::Event {

void UpdateEventGroup::Add(std::type_index type, const ZentuEvents::Listener& listener) {
  if (std::ranges::find(_cachedListener, std::pair(type, listener)) != _cachedListener.end()) {
    engine::Console::LogWarning(
        core::Format("Event listener is exist : {0}", core::FullTypeName(type)));
    return;
  }
  ZentuEvents::Add(type, listener);
  _cachedListener.emplace_back(type, listener);
}

void UpdateEventGroup::RemoveAll() {
  // The member is emptied before the first Remove, so code that reaches this group again during
  // the loop finds nothing left to remove.
  for (const auto& [type, listener] : std::exchange(_cachedListener, {}))
    ZentuEvents::Remove(type, listener);
}

}  // namespace GameBase::Event
