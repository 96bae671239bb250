#include "foundation/events/event_manager.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/format.h"
#include "platform/core/type_name.h"

namespace {

// Lets a broadcast look its name up without copying it.
struct NameHash : std::hash<std::string_view> {
  using is_transparent = void;
};

std::string_view Required(EventManager::Name name) {
  if (!name) throw core::ArgumentNullError("An event needs a name");
  return *name;
}

}  // namespace

struct EventManager::Registry
    : std::unordered_map<std::string, std::unique_ptr<IEventInfo>, NameHash, std::equal_to<>> {};

void EventManager::Clear() {
  // The listeners die once the registry is empty: their destructors may use it.
  Registry forgotten;
  forgotten.swap(eventDic());
}

EventManager::IEventInfo* EventManager::FindInfo(Name name, std::type_index expected) {
  const auto found = eventDic().find(Required(name));
  if (found == eventDic().end()) return nullptr;
  IEventInfo& info = *found->second;
  if (expected != typeid(info)) {
    throw core::InvalidCastError(core::Format("The event \"{0}\" is an {1}, not an {2}", name,
                                              core::FullTypeName(typeid(info)),
                                              core::FullTypeName(expected)));
  }
  return &info;
}

void EventManager::AddInfo(Name name, std::unique_ptr<IEventInfo> info) {
  eventDic().emplace(Required(name), std::move(info));
}

EventManager::Registry& EventManager::eventDic() {
  // Never destroyed, so that the game's static objects can unregister while the process exits.
  static auto& registry = *new Registry;
  return registry;
}
