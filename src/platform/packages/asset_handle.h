#pragma once

#include <memory>

#include "platform/packages/asset_bundle.h"
#include "platform/packages/routine_operation.h"

namespace packages {

// One load of an asset. The asset stays in memory while a handle, or anybody else, holds it.
class AssetHandle final : public RoutineOperation<std::shared_ptr<const TextAsset>> {
 public:
  using RoutineOperation::RoutineOperation;

  // Null until the load has succeeded, and after Release.
  [[nodiscard]] const std::shared_ptr<const TextAsset>& textAsset() const { return _result; }

  // Lets the asset go, and aborts a load that is still running.
  void Release() {
    _result = nullptr;
    Abort();
  }
};

}  // namespace packages
