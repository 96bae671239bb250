#pragma once

#include <deque>
#include <utility>

#include "foundation/tables/id_index.h"

// A map from id to record that iterates in the order in which the records were added.
template <class Record>
class ConfigTable {
 public:
  using Entry = std::pair<const int, Record>;

  // False when the id is taken; the record that has it stays.
  [[nodiscard]] bool Add(int id, Record record) {
    if (!_index.Add(id)) return false;
    _entries.emplace_back(id, std::move(record));
    return true;
  }

  // Null when there is none. A record keeps its address for as long as the table lives.
  [[nodiscard]] const Record* Find(int id) const {
    const auto position = _index.Find(id);
    return position ? &_entries[*position].second : nullptr;
  }

  [[nodiscard]] std::size_t size() const { return _entries.size(); }
  [[nodiscard]] auto begin() const { return _entries.begin(); }
  [[nodiscard]] auto end() const { return _entries.end(); }

 private:
  std::deque<Entry> _entries;
  IdIndex _index;
};
