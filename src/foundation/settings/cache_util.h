#pragma once

#include <string>
#include <string_view>

#include "platform/engine/key_value_store.h"

// The gateway to the persistent key-value store. Main thread only.
//
// Setting a value does not save it: that happens at the next Save, and when the application quits.
class CacheUtil {
 public:
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0) {
    return Store().GetInt(key, defaultValue);
  }

  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0) {
    return Store().GetFloat(key, defaultValue);
  }

  static void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
  }
  [[nodiscard]] static std::string GetString(std::string_view key,
                                             std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
  }

  [[nodiscard]] static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Save() { Store().Save(); }

 private:
  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Persistent(); }
};
