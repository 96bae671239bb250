#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <typeindex>

#include "foundation/tables/config.h"
#include "foundation/tables/config_table.h"
#include "platform/core/reflection.h"

// Reads a table file: one or more records of one type, then a trailer.
//
// Of two records with one id the first stays, and the second is logged as an error. Malformed data
// throws SerializationError, and a wrong trailer InvalidOperationError. Reading a segment rewrites
// it, so pass an array that is not needed again.
class ConfigBinLoader {
 public:
  using ByteArray = Tarn::Serialization::ByteArray;

  // Throws InvalidCastError when the type is no IConfig.
  [[nodiscard]] static ConfigTable<std::shared_ptr<IConfig>> LoadBin(const core::Type& type,
                                                                     const ByteArray& bytes);

  // The same with the records held by value. The type need not be registered.
  template <std::derived_from<IConfig> Record>
  [[nodiscard]] static ConfigTable<Record> LoadBin(const ByteArray& bytes) {
    ConfigTable<Record> table;
    ReadRecords(NameOf(typeid(Record)), bytes, [&](ByteBuf& buffer) {
      Record record{};
      record.Deserialize(buffer);
      const int id = record.GetKey();
      return Outcome{id, table.Add(id, std::move(record))};
    });
    return table;
  }

 private:
  using ByteBuf = Tarn::Serialization::ByteBuf;

  struct Outcome {
    int id;
    bool isNew;
  };

  [[nodiscard]] static std::string NameOf(std::type_index type);
  static void ReadRecords(const std::string& typeName, const ByteArray& bytes,
                          const core::Delegate<Outcome(ByteBuf&)>& readRecord);
};
