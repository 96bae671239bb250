#pragma once

#include <string>

#include "platform/packages/routine_operation.h"

namespace packages {

// One of a package's own steps: its initialisation, a version request, a manifest update or the
// clearing of its cache.
class PackageOperation final : public RoutineOperation<std::string> {
 public:
  using RoutineOperation::RoutineOperation;

  // After success: the host's newest version for a version request, else the package's own.
  [[nodiscard]] const std::string& packageVersion() const { return _result; }
};

}  // namespace packages
