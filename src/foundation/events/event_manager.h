#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/event.h"
#include "platform/engine/console.h"

// The process-wide events that are known by name. Main thread only.
//
//   EventManager::Register<int, std::string>("ItemGained", {this, &Bag::OnItemGained});
//   EventManager::Broadcast<int, std::string>("ItemGained", 3, "Arrow");
//
// The first registration binds a name to its argument types, until Clear. A call with other
// types (InvalidCastError) or without a name (ArgumentNullError) changes nothing and calls nobody.
class EventManager {
 public:
  using Name = std::optional<std::string_view>;

  EventManager() = delete;

  // A listener that is registered twice is called twice.
  template <class... Args>
  static void Register(Name name, const std::type_identity_t<core::Action<Args...>>& listener) {
    Bind<Args...>(name).actions += listener;
  }

  template <class... Args>
  static void Register(Name name, const core::Event<Args...>& listeners) {
    Bind<Args...>(name).actions += listeners;
  }

  // Takes back the last such registration, if there is one.
  template <class... Args>
  static void UnRegister(Name name, const std::type_identity_t<core::Action<Args...>>& listener) {
    if (auto* info = Find<Args...>(name)) info->actions -= listener;
  }

  template <class... Args>
  static void UnRegister(Name name, const core::Event<Args...>& listeners) {
    if (auto* info = Find<Args...>(name)) info->actions -= listeners;
  }

  // Calls the listeners that are registered now, oldest first. Never throws: an error is logged,
  // and the listeners after the one that raised it are skipped.
  template <class... Args>
  static void Broadcast(Name name, Args... values) {
    engine::Guarded([&] {
      if (auto* info = Find<Args...>(name)) info->actions(std::forward<Args>(values)...);
    });
  }

  // Forgets every name, with its listeners and its argument types.
  static void Clear();

 private:
  struct IEventInfo {
    virtual ~IEventInfo() = default;
  };

  template <class... Args>
  struct EventInfo final : IEventInfo {
    static_assert(sizeof...(Args) <= 4, "An event has at most four arguments");
    core::Event<Args...> actions;
  };

  struct Registry;

  template <class... Args>
  static EventInfo<Args...>* Find(Name name) {
    return static_cast<EventInfo<Args...>*>(FindInfo(name, typeid(EventInfo<Args...>)));
  }

  template <class... Args>
  static EventInfo<Args...>& Bind(Name name) {
    if (!Find<Args...>(name)) AddInfo(name, std::make_unique<EventInfo<Args...>>());
    return *Find<Args...>(name);
  }

  static IEventInfo* FindInfo(Name name, std::type_index expected);
  static void AddInfo(Name name, std::unique_ptr<IEventInfo> info);
  static Registry& eventDic();
};
