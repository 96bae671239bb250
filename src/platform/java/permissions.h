#pragma once

#include <string>

namespace java {

// Android's runtime permissions, by their full names. A device that asks for none has granted them
// all. Both calls throw JavaError when the Java side fails.
class Permissions {
 public:
  [[nodiscard]] static bool IsGranted(const std::string& permission);

  // Asks the user, and does not wait for the answer.
  static void Request(const std::string& permission);
};

}  // namespace java
