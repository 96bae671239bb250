/*
 * Turns the bytes of a table file into a ConfigTable. Both forms of LoadBin hand ReadRecords a
 * callback that creates one record, deserializes it and adds it to the table. ReadRecords owns the
 * buffer and the loop, logs duplicate ids, wraps read errors with their place, and finally checks
 * the trailer.
 */
#include "foundation/tables/config_bin_loader.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/core/type_name.h"
#include "platform/engine/console.h"

namespace {

// The trailer is a byte array: one byte for its size, and then these.
constexpr int kTrailerContent = 4;

// The message of an error, to follow a colon.
std::string Lower(const std::exception& error) {
  const std::string_view message = error.what();
  // The minimum keeps substr in range for an empty message.
  return core::ToLower(message.substr(0, 1)) +
         std::string(message.substr(std::min<std::size_t>(message.size(), 1)));
}

}  // namespace

ConfigTable<std::shared_ptr<IConfig>> ConfigBinLoader::LoadBin(const core::Type& type,
                                                               const ByteArray& bytes) {
  ConfigTable<std::shared_ptr<IConfig>> table;
  ReadRecords(type.fullName(), bytes, [&](ByteBuf& buffer) {
    auto record = std::dynamic_pointer_cast<IConfig>(type.Create());
    // This error is no SerializationError, so it leaves ReadRecords without the record's place
    // added.
    if (!record) throw core::InvalidCastError(type.fullName() + " is not a table record");
    record->Deserialize(buffer);
    // The key is read before the record is moved into the table.
    const int id = record->GetKey();
    return Outcome{id, table.Add(id, std::move(record))};
  });
  return table;
}

std::string ConfigBinLoader::NameOf(std::type_index type) {
  if (const core::Type* registered = core::Type::Of(type)) return registered->fullName();
  return core::ReplaceAll(core::FullTypeName(type), "::", ".");
}

void ConfigBinLoader::ReadRecords(const std::string& typeName, const ByteArray& bytes,
                                  const core::Delegate<Outcome(ByteBuf&)>& readRecord) {
  ByteBuf buffer(bytes);
  int number = 0;
  // Captures the number by reference, so each message names the current record, and 0 stands for
  // the trailer.
  const auto where = [&](int offset) {
    return number == 0
               ? core::Format("the trailer of the {0} table, at offset {1}", typeName, offset)
               : core::Format("{0} record {1}, which begins at offset {2}", typeName, number,
                              offset);
  };
  do {
    const int start = buffer.ReaderIndex();
    ++number;
    try {
      const auto [id, isNew] = readRecord(buffer);
      if (!isNew) engine::Console::LogError(core::Format("配置{0} id: {1} 重复.", typeName, id));
    } catch (const SerializationError& error) {
      throw SerializationError(core::Format("Cannot read {0}: {1}", where(start), Lower(error)),
                               std::current_exception());
    }
  } while (buffer.Remaining() > 1 + kTrailerContent);

  number = 0;
  const int start = buffer.ReaderIndex();
  std::size_t trailer = 0;
  try {
    trailer = buffer.ReadBytes().size();
  } catch (const SerializationError& error) {
    throw SerializationError(core::Format("Cannot read {0}: {1}", where(start), Lower(error)),
                             std::current_exception());
  }
  // Outside the try block, since the trailer was readable here. Its length alone is compared, not
  // its content.
  if (trailer != kTrailerContent) {
    throw core::InvalidOperationError("二进制文件" + typeName + "版本不一致");
  }
}
