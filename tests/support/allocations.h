#pragma once

#include <cstddef>

// How often the calling thread has allocated memory.
std::size_t AllocationsSoFar();

template <class Action>
std::size_t AllocationsDuring(Action action) {
  const std::size_t before = AllocationsSoFar();
  action();
  return AllocationsSoFar() - before;
}
