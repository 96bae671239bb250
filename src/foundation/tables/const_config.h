#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/tables/config.h"
#include "platform/core/delegate.h"

// The common table of keys and values. Main thread only.
class ConstConfig {
 public:
  struct CommonConfig : IConfig {
    [[nodiscard]] int GetKey() const override { return id; }
    // Skips what a newer tool has appended to the record. Throws SerializationError.
    void Deserialize(Tarn::Serialization::ByteBuf& buffer) override;

    int id = 0;
    std::string key;
    std::string value;
    // Not stored.
    int LID_valueLanguage = 0;
    std::string valueLanguage;
  };

  // Lets a map be searched without making a string.
  struct KeyHash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  template <class Value>
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  // Adds the table in `bytes` to what is loaded, and returns true. A table that ConfigBinLoader
  // refuses throws and adds nothing. The first two arguments are not used.
  bool Init(bool debugMode, std::string_view text, const Tarn::Serialization::ByteArray& bytes);

  // The default is for an absent key; a value that is no number gives 0.
  [[nodiscard]] int GetInt(std::string_view key, int defaultVal = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultVal = 0) const;

  // An empty value stands for a translated text: the record's own while no key has a language id,
  // and from then on the one that funcGetLanguageStr gives for the key's id.
  [[nodiscard]] std::optional<std::string> GetString(
      std::string_view key, std::optional<std::string> defaultVal = std::nullopt) const;

  // Language ids by key, for the caller to fill.
  [[nodiscard]] Map<int>& dictCommonToLid() { return _commonToLid; }

  core::Delegate<std::optional<std::string>(int)> funcGetLanguageStr;

 private:
  Map<std::string> _common;
  Map<int> _commonToLid;
  Map<std::string> _commonToDirectLang;
};
