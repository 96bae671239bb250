/*
 * Delivers messages to the listeners of an event number, either at once through Broadcast or from
 * a queue that Update works off in a later frame. Message classes get their numbers from IdOf, and
 * the state sits in the one State that Bus returns. Listeners may change the lists or the queue
 * during a delivery, so the loops keep their place by serial or index and not by iterator.
 */
#include "foundation/events/zentu_events.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace {

struct Subscriber {
  // Rises with every Add. A delivery keeps its place by this, whatever happens to the list.
  std::uint64_t serial;
  ZentuEvents::Listener listener;
};

struct Wrapper {
  int PostFrame;
  int EventID;
  std::shared_ptr<const IUpdateEvent> Message;
};

struct State {
  static constexpr std::size_t kRoom = 1000;

  State() {
    listeners.reserve(kRoom);
    postingList.reserve(kRoom);
  }

  bool isInitialize = false;
  engine::Ref<engine::GameObject> driver;
  std::unordered_map<std::type_index, int> typeIds;
  std::unordered_map<int, std::vector<Subscriber>> listeners;
  std::vector<Wrapper> postingList;
  std::uint64_t lastSerial = 0;
  std::uint64_t timesCleared = 0;
};

// Never destroyed: a static group of listeners may leave the bus while the process ends.
State& Bus() {
  static auto& state = *new State;
  return state;
}

// Relies on each list being sorted by serial, which appending and erasing preserve. With serials
// 2, 5 and 9, UINT64_MAX yields 9, then 9 yields 5, 5 yields 2, and 2 yields null.
const Subscriber* NewestBefore(int eventId, std::uint64_t serial) {
  const auto list = Bus().listeners.find(eventId);
  if (list == Bus().listeners.end()) return nullptr;
  const auto next = std::ranges::lower_bound(list->second, serial, {}, &Subscriber::serial);
  return next == list->second.begin() ? nullptr : &*std::prev(next);
}

}  // namespace

class ZentuEvents::UpdaterDriver : public engine::Component {
  void Update() override { ZentuEvents::Update(); }
};

void ZentuEvents::Initalize() {
  // The flag stays set until Destroy, so a second call before that throws and makes no second
  // driver.
  if (std::exchange(Bus().isInitialize, true)) throw core::Error("ZentuEvents is initialized !");
  Bus().driver = engine::GameObject::Create("[ZentuEvents]");
  Bus().driver->AddComponent<UpdaterDriver>();
  Bus().driver->KeepAcrossScenes();
}

void ZentuEvents::Destroy() {
  if (!std::exchange(Bus().isInitialize, false)) return;
  ClearAll();
  engine::Destroy(Bus().driver);
}

void ZentuEvents::ClearAll() {
  // What a listener or a message owns may use the bus when it dies.
  const State dying = Bus();
  Bus().listeners.clear();
  Bus().postingList.clear();
  // Tells a running Update that its queue was emptied. typeIds and lastSerial are kept, so class
  // numbers stay valid and serials go on rising.
  ++Bus().timesCleared;
}

void ZentuEvents::Add(int eventId, const Listener& listener) {
  if (!listener) throw core::ArgumentNullError("The listener is missing");
  std::vector<Subscriber>& list = Bus().listeners[eventId];
  // A listener that is already there keeps its serial, and with it its place in the order.
  if (std::ranges::find(list, listener, &Subscriber::listener) == list.end()) {
    list.push_back({++Bus().lastSerial, listener});
  }
}

void ZentuEvents::Remove(int eventId, const Listener& listener) {
  const auto list = Bus().listeners.find(eventId);
  if (list == Bus().listeners.end()) return;
  std::erase_if(list->second, [&](const Subscriber& other) { return other.listener == listener; });
}

void ZentuEvents::Broadcast(const IUpdateEvent& message) {
  const auto id = Bus().typeIds.find(typeid(message));
  if (id != Bus().typeIds.end()) Broadcast(id->second, message);
}

void ZentuEvents::Broadcast(int eventId, const IUpdateEvent& message) {
  std::uint64_t serial = UINT64_MAX;
  while (const Subscriber* subscriber = NewestBefore(eventId, serial)) {
    // Saved before the call, which may change the list and leave the pointer stale. A listener
    // added meanwhile gets a higher serial and isn't called for this message.
    serial = subscriber->serial;
    subscriber->listener(message);
  }
}

void ZentuEvents::DelayMessage(std::shared_ptr<const IUpdateEvent> message) {
  if (!message) throw core::ArgumentNullError("The message is missing");
  // Bound first because the arguments below are evaluated in an unspecified order: `message` may
  // already be moved from when typeid runs.
  const IUpdateEvent& object = *message;
  DelayMessage(IdOf(typeid(object)), std::move(message));
}

void ZentuEvents::DelayMessage(int eventId, std::shared_ptr<const IUpdateEvent> message) {
  if (!message) throw core::ArgumentNullError("The message is missing");
  Bus().postingList.push_back({engine::Time::frameCount(), eventId, std::move(message)});
}

// From the lowest number up, away from the ones that games choose.
int ZentuEvents::IdOf(std::type_index type) {
  auto& ids = Bus().typeIds;
  // The size is read before the insertion: the first class gets INT_MIN, the second INT_MIN + 1,
  // and a known class keeps its number.
  return ids.try_emplace(type, INT_MIN + static_cast<int>(ids.size())).first->second;
}

void ZentuEvents::Update() {
  std::vector<Wrapper>& queue = Bus().postingList;
  const std::uint64_t timesCleared = Bus().timesCleared;
  // Runs back to front, so an erase shifts just the entries already passed, and the latest message
  // goes out first. One that a listener posts lands at a higher index and waits for a later
  // Update.
  for (auto index = std::ssize(queue); index-- > 0;) {
    // A copy, since a listener that posts may make the vector reallocate.
    const Wrapper entry = queue[index];
    // A message posted in frame 120 is held for the rest of that frame and can go out from frame
    // 121 on.
    if (engine::Time::frameCount() <= entry.PostFrame) continue;
    Broadcast(entry.EventID, *entry.Message);
    if (Bus().timesCleared != timesCleared) return;
    queue.erase(queue.begin() + index);
  }
}
