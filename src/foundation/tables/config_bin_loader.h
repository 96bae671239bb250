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
// Of two records with one id the first stays, and the second is logged as an error. The first
// record is read whatever follows, so a file holds one at least. A record that cannot be read, or a
// trailer that is cut short, throws SerializationError, which names the record or the trailer, the
// value that it could not read and the offsets; a trailer of another size than four throws
// InvalidOperationError. Reading a segment rewrites it, so pass an array that is not needed again.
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
  using SerializationError = Tarn::Serialization::SerializationError;

  struct Outcome {
    int id;
    bool isNew;
  };

  [[nodiscard]] static std::string NameOf(std::type_index type);
  static void ReadRecords(const std::string& typeName, const ByteArray& bytes,
                          const core::Delegate<Outcome(ByteBuf&)>& readRecord);
};
