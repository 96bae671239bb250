#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/bytes.h"

namespace fuzz {

// One reader of outside bytes. Define it at namespace scope. An exception from `run` is a finding.
struct Target {
  Target(std::string name, std::function<std::vector<std::string>()> seeds,
         std::function<void(core::ByteView)> run);
};

// Runs a reader that may refuse its input with that error, and with no other.
template <class Refusal, class Read>
void Allowing(Read read) {
  try {
    read();
  } catch (const Refusal&) {
    return;
  }
}

inline void Expect(bool holds) {
  if (!holds) std::abort();
}

inline std::string ToText(core::ByteView bytes) { return std::string(core::AsText(bytes)); }

}  // namespace fuzz
