#include "launch/update/updater_state_machine.h"

#include "platform/core/error.h"
#include "platform/engine/console.h"

void UpdaterStateMachine::AddNode(std::shared_ptr<IUpdater> stateNode) {
  if (!stateNode) throw core::ArgumentNullError("The node is missing");
  const std::string name = NameOf(stateNode.get());
  if (_nodes.contains(name))
    return engine::Console::LogError("State node already existed : " + name);
  stateNode->OnCreate(*this);
  _nodes.emplace(name, std::move(stateNode));
}

void UpdaterStateMachine::Run(const std::string& entryNode) {
  _curNode = _preNode = TryGetNode(entryNode);
  if (!_curNode) throw core::Error("Not found entry node: " + entryNode);
  _curNode->OnEnter();
}

void UpdaterStateMachine::ChangeState(const std::string& nodeName) {
  if (nodeName.empty()) throw core::ArgumentNullError("The node's name is missing");
  IUpdater* target = TryGetNode(nodeName);
  if (!target) return engine::Console::LogError("Can not found state node : " + nodeName);
  _preNode = _curNode;
  if (_curNode) _curNode->OnExit();
  _curNode = target;
  target->OnEnter();
}

void UpdaterStateMachine::Update() {
  if (_curNode) _curNode->OnUpdate();
}

std::any UpdaterStateMachine::GetBlackboardValue(const std::string& key) const {
  if (const auto found = _blackboard.find(key); found != _blackboard.end()) return found->second;
  engine::Console::LogWarning("Not found blackboard value : " + key);
  return {};
}

std::string UpdaterStateMachine::NameOf(const IUpdater* node) {
  return node ? core::FullTypeName(typeid(*node)) : "";
}

IUpdater* UpdaterStateMachine::TryGetNode(const std::string& nodeName) const {
  const auto found = _nodes.find(nodeName);
  return found == _nodes.end() ? nullptr : found->second.get();
}
