#pragma once

#include <grp.h>
#include <unistd.h>

#include <cstdlib>

// Root may read and write any file, whatever its mode. For a test of what a mode forbids, this
// makes the process the user nobody for good, so call it in a death test's child. Without root it
// changes nothing.
inline void BecomeUnprivileged() {
  constexpr uid_t kNobody = 65534;
  if (geteuid() != 0) return;
  if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
      setresuid(kNobody, kNobody, kNobody) != 0) {
    std::abort();
  }
}
