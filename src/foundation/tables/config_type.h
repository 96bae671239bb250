#pragma once

#include <string>

#include "platform/core/format.h"
#include "platform/core/reflection.h"

// Describes a table to the game logic.
struct ConfigType {
  [[nodiscard]] std::string ToString() const {
    return core::Format("[{0}-{1}-{2}]", fileName, configType, type ? type->fullName() : "");
  }

  // Of the records.
  const core::Type* type = nullptr;
  std::string fileName;
  int configType = 0;
};
