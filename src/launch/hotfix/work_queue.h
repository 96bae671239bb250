#pragma once

#include <atomic>
#include <optional>
#include <utility>

namespace FrameWork {

// A first-in, first-out queue without locks, for any number of producers and consumers.
//
// It is meant for the few items of one run: a node is freed only with the queue, which is what
// lets a consumer look at a node that another one is taking.
template <class Item>
class WorkQueue {
 public:
  WorkQueue() = default;
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;
  ~WorkQueue() {
    for (Node* node = _start.next; node;) delete std::exchange(node, node->next.load());
  }

  void Enqueue(Item item) {
    Node* node = new Node{std::move(item)};
    _last.exchange(node)->next = node;
  }

  [[nodiscard]] std::optional<Item> TryDequeue() {
    Node* taken = _lastTaken;
    while (Node* next = taken->next) {
      if (_lastTaken.compare_exchange_weak(taken, next)) return std::move(next->item);
    }
    return std::nullopt;
  }

  [[nodiscard]] bool empty() const { return _lastTaken.load()->next == nullptr; }

 private:
  struct Node {
    Item item{};
    std::atomic<Node*> next = nullptr;
  };

  Node _start;
  std::atomic<Node*> _lastTaken = &_start;
  std::atomic<Node*> _last = &_start;
};

}  // namespace FrameWork
