#include "platform/engine/messages.h"

#include "platform/core/format.h"
#include "platform/core/reflection.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/tasks/scheduler.h"

namespace engine {
namespace {

bool Deliver(const std::string& objectName, const std::string& methodName, const std::any& text) {
  const Ref<GameObject> object = GameObject::Find(objectName);
  if (!object) return false;
  bool isReceived = false;
  for (const Ref<Component>& component : object->GetComponents<Component>()) {
    const core::Type* type = component ? core::Type::Of(*component) : nullptr;
    const core::Method* method = type ? type->FindMethod(methodName) : nullptr;
    if (!method) continue;
    isReceived = true;
    Guarded([&] { method->Invoke(component.get(), {&text, 1}); });
  }
  return isReceived;
}

}  // namespace

void PostMessage(std::string objectName, std::string method, std::string text) {
  tasks::Post([objectName = std::move(objectName), method = std::move(method),
               text = std::any(std::move(text))] {
    if (Deliver(objectName, method, text)) return;
    Console::LogError(core::Format("The message {0} to {1} has no receiver", method, objectName));
  });
}

}  // namespace engine
