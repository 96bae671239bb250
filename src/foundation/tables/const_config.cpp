/*
 * Loads the table of keys and values and answers lookups by key. Init lets ConfigBinLoader read
 * all the records through CommonConfig::Deserialize and then spreads them over maps keyed by the
 * record's key, not its id. GetInt and GetFloat parse the stored text at each call, while
 * GetString may go on to the language maps.
 */
#include "foundation/tables/const_config.h"

#include <charconv>

#include "foundation/tables/config_bin_loader.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/core/type_builder.h"

namespace {

using Tarn::Serialization::SerializationError;

const core::Type& kCommonConfig = core::Module::Application().Add(
    core::TypeBuilder<ConstConfig::CommonConfig>("ConstConfig.CommonConfig"));

template <class Value>
const Value* Find(const ConstConfig::Map<Value>& map, std::string_view key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

float FloatOrZero(std::string_view text) {
  text = core::Trim(text);
  // from_chars accepts no leading plus. In "+-5" the plus stays, so that the text fails and gives
  // 0 instead of -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  float value = 0;
  const char* end = text.data() + text.size();
  // The whole text must be used up, so "1.5x" gives 0. A number out of range leaves value at its
  // initial 0.
  return std::from_chars(text.data(), end, value).ptr == end ? value : 0;
}

}  // namespace

void ConstConfig::CommonConfig::Deserialize(Tarn::Serialization::ByteBuf& buffer) {
  const int size = buffer.ReadSize();
  if (size > buffer.Remaining()) {
    throw SerializationError(core::Format("Its size, {0}, is more than the {1} bytes that remain",
                                          size, buffer.Remaining()));
  }
  const int start = buffer.ReaderIndex();

  // The order of these reads is the order in the file.
  id = buffer.ReadInt();
  key = buffer.ReadString();
  value = buffer.ReadString();
  valueLanguage = buffer.ReadString();

  const int used = buffer.ReaderIndex() - start;
  // The reads are bounded by the buffer, not by the record, so an overrun shows only afterwards,
  // when the fields are already set.
  if (size < used) {
    throw SerializationError(core::Format("read config {0} fail, expected size {1}, got size {2}",
                                          kCommonConfig.fullName(), size, used));
  }
  // With a size of 20 and 14 bytes used, the last 6 are passed over and the next record starts in
  // the right place.
  buffer.SetReaderIndex(start + size);
}

bool ConstConfig::Init(bool /*debugMode*/, std::string_view /*text*/,
                       const Tarn::Serialization::ByteArray& bytes) {
  // Loading finishes before the first map changes. When two records share a key, the later one in
  // the file replaces the earlier.
  for (const auto& [id, record] : ConfigBinLoader::LoadBin<CommonConfig>(bytes)) {
    _common[record.key] = record.value;
    if (record.LID_valueLanguage > 0) {
      _commonToLid[record.key] = record.LID_valueLanguage;
    } else {
      _commonToDirectLang[record.key] = record.valueLanguage;
    }
  }
  return true;
}

int ConstConfig::GetInt(std::string_view key, int defaultVal) const {
  const std::string* value = Find(_common, key);
  return value ? core::ParseInteger<int>(*value).value_or(0) : defaultVal;
}

float ConstConfig::GetFloat(std::string_view key, float defaultVal) const {
  const std::string* value = Find(_common, key);
  return value ? FloatOrZero(*value) : defaultVal;
}

std::optional<std::string> ConstConfig::GetString(std::string_view key,
                                                  std::optional<std::string> defaultVal) const {
  const std::string* value = Find(_common, key);
  if (!value) return defaultVal;
  if (!value->empty()) return *value;

  // Looks at the whole map, not at this key: once any key has a language id, a key without one
  // gets the default even if it has a direct text.
  if (_commonToLid.empty()) {
    const std::string* direct = Find(_commonToDirectLang, key);
    return direct ? *direct : std::move(defaultVal);
  }
  const int* languageId = Find(_commonToLid, key);
  if (!languageId) return defaultVal;
  // A missing delegate, or one that finds nothing, gives an empty text and not the default.
  return funcGetLanguageStr ? funcGetLanguageStr(*languageId).value_or("") : "";
}
