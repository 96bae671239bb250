#pragma once

// How the disposal of a singleton reaches its most derived tear-down.
class IDestroy {
 public:
  virtual ~IDestroy() = default;
  virtual void Destroy() = 0;
};
