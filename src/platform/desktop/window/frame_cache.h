#pragma once

#include <map>

namespace desktop {

// Keeps each value for as long as every frame asks for it.
template <class Key, class Value>
class FrameCache {
 public:
  // A new value is default-constructed.
  Value& operator[](const Key& key) {
    Entry& entry = _entries[key];
    entry.isUsed = true;
    return entry.value;
  }

  void EndFrame() {
    std::erase_if(_entries, [](const auto& entry) { return !entry.second.isUsed; });
    for (auto& [key, entry] : _entries) entry.isUsed = false;
  }

 private:
  struct Entry {
    Value value;
    bool isUsed = false;
  };

  std::map<Key, Entry> _entries;
};

}  // namespace desktop
