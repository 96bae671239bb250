#pragma once

namespace core {

// A place in an IntrusiveList. It leaves its list when it is destroyed.
class ListNode {
 public:
  constexpr ListNode() = default;
  ListNode(const ListNode&) = delete;
  ListNode& operator=(const ListNode&) = delete;
  ~ListNode() { Unlink(); }

  void Unlink() {
    _previous->_next = _next;
    _next->_previous = _previous;
    _previous = _next = this;
  }

 private:
  template <class>
  friend class IntrusiveList;

  ListNode* _previous = this;
  ListNode* _next = this;
};

// A queue of objects that derive from ListNode. It owns nothing and never allocates.
template <class T>
class IntrusiveList {
 public:
  [[nodiscard]] bool empty() const { return _ends._next == &_ends; }
  [[nodiscard]] T& front() { return static_cast<T&>(*_ends._next); }
  [[nodiscard]] T& back() { return static_cast<T&>(*_ends._previous); }

  // Takes the item out of any list that it is in.
  void PushBack(T& item) {
    ListNode& node = item;
    node.Unlink();
    LinkAtEnd(node, node);
  }

  // Moves every item of `other` to the end of this list.
  void Splice(IntrusiveList& other) {
    if (other.empty()) return;
    ListNode& first = *other._ends._next;
    ListNode& last = *other._ends._previous;
    other._ends._previous = other._ends._next = &other._ends;
    LinkAtEnd(first, last);
  }

 private:
  void LinkAtEnd(ListNode& first, ListNode& last) {
    first._previous = _ends._previous;
    last._next = &_ends;
    _ends._previous->_next = &first;
    _ends._previous = &last;
  }

  ListNode _ends;
};

}  // namespace core
