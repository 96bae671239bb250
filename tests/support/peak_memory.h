#pragma once

#include <sys/resource.h>

// The most memory that this process has had resident, in MiB.
inline double PeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The most memory that any ended child of this process has had resident, in MiB.
inline double PeakMemoryOfChildren() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}
