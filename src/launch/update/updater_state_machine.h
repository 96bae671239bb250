#pragma once

#include <any>
#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/type_name.h"

class UpdaterStateMachine;

// A state of an UpdaterStateMachine.
class IUpdater {
 public:
  virtual ~IUpdater() = default;

  // Once, when the node is added.
  virtual void OnCreate(UpdaterStateMachine& machine) = 0;
  virtual void OnEnter() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnExit() = 0;
};

// A state machine with one node for each class, named by the class's full name, and a blackboard
// that the nodes share. A node may change the state from inside its callbacks. Their exceptions
// reach the caller. Main thread only.
class UpdaterStateMachine {
 public:
  explicit UpdaterStateMachine(std::any owner) : _owner(std::move(owner)) {}
  UpdaterStateMachine(const UpdaterStateMachine&) = delete;
  UpdaterStateMachine& operator=(const UpdaterStateMachine&) = delete;

  [[nodiscard]] const std::any& Owner() const { return _owner; }
  // Empty when there is none.
  [[nodiscard]] std::string CurrentNode() const { return NameOf(_curNode); }
  [[nodiscard]] std::string PreviousNode() const { return NameOf(_preNode); }

  // A second node of one class is logged and dropped.
  void AddNode(std::shared_ptr<IUpdater> stateNode);
  template <std::derived_from<IUpdater> Node>
  void AddNode() {
    AddNode(std::make_shared<Node>());
  }

  // Enters the first node. An unknown one throws.
  void Run(const std::string& entryNode);
  void Run(std::type_index entryNode) { Run(core::FullTypeName(entryNode)); }
  template <std::derived_from<IUpdater> Node>
  void Run() {
    Run(typeid(Node));
  }

  // Leaves the current node, also for itself. An unknown one is logged and changes nothing.
  void ChangeState(const std::string& nodeName);
  void ChangeState(std::type_index nodeType) { ChangeState(core::FullTypeName(nodeType)); }
  template <std::derived_from<IUpdater> Node>
  void ChangeState() {
    ChangeState(typeid(Node));
  }

  void Update();

  void SetBlackboardValue(const std::string& key, std::any value) {
    _blackboard[key] = std::move(value);
  }
  // An absent key is a warning, and gives no value.
  [[nodiscard]] std::any GetBlackboardValue(const std::string& key) const;

 private:
  static std::string NameOf(const IUpdater* node);
  [[nodiscard]] IUpdater* TryGetNode(const std::string& nodeName) const;

  std::any _owner;
  std::map<std::string, std::any> _blackboard;
  std::map<std::string, std::shared_ptr<IUpdater>> _nodes;
  IUpdater* _curNode = nullptr;
  IUpdater* _preNode = nullptr;
};
