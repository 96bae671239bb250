#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Numbers ids in the order in which they are added. One flat hash table, so that adding or finding
// an id in a large table costs one cache miss and no allocation of its own.
class IdIndex {
 public:
  // False when the id is there already.
  [[nodiscard]] bool Add(int id);

  [[nodiscard]] std::optional<std::size_t> Find(int id) const {
    if (_slots.empty()) return std::nullopt;
    const Slot& slot = _slots[SlotOf(id)];
    if (slot.position == kFree) return std::nullopt;
    return slot.position;
  }

 private:
  static constexpr std::uint32_t kFree = ~0U;

  struct Slot {
    int id = 0;
    std::uint32_t position = kFree;
  };

  // The slot that holds the id, or the free one where it belongs.
  [[nodiscard]] std::size_t SlotOf(int id) const {
    const std::size_t mask = _slots.size() - 1;
    std::uint64_t hash = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ULL;
    hash ^= hash >> 32;
    std::size_t at = hash & mask;
    while (_slots[at].position != kFree && _slots[at].id != id) at = (at + 1) & mask;
    return at;
  }

  void Grow();

  // A power of two of them, at most half in use.
  std::vector<Slot> _slots;
  std::uint32_t _count = 0;
};
