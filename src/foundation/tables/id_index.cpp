/*
 * Adds ids to an open-addressed hash table that doubles when half full.
 */
#include "foundation/tables/id_index.h"

#include <algorithm>
#include <utility>

bool IdIndex::Add(int id) {
  // Also true for an empty table, which must get its first 16 slots before SlotOf can probe.
  if (_count >= _slots.size() / 2) Grow();
  Slot& slot = _slots[SlotOf(id)];
  if (slot.position != kFree) return false;
  slot = {id, _count++};
  return true;
}

void IdIndex::Grow() {
  const std::size_t size = std::max<std::size_t>(_slots.size() * 2, 16);
  // Slots depend on the table's size, so each id is placed anew and keeps its position.
  for (const Slot& slot : std::exchange(_slots, std::vector<Slot>(size))) {
    if (slot.position != kFree) _slots[SlotOf(slot.id)] = slot;
  }
}
