#pragma once

#include <optional>

#include "platform/tasks/cancellation.h"

// For the game logic's objects whose work can be cancelled.
class ICancellable {
 public:
  virtual ~ICancellable() = default;

  virtual std::optional<tasks::CancellationSource> GetTokenSource(bool create = false) = 0;
  virtual tasks::CancellationToken GetToken() = 0;
  virtual void Cancel() = 0;
  [[nodiscard]] virtual bool isCancelled() const = 0;
};
