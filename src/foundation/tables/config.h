#pragma once

#include "foundation/tables/byte_buf.h"
#include "platform/core/object.h"

// A record of a binary configuration table.
class IConfig : public core::Object {
 public:
  // The record's id.
  [[nodiscard]] virtual int GetKey() const = 0;
  // Reads the record from the buffer's read position.
  virtual void Deserialize(Tarn::Serialization::ByteBuf& buffer) = 0;
};
