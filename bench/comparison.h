#pragma once

#include <chrono>
#include <functional>
#include <string>

// Speed is reported only as a ratio to a peer that was measured in the same run.
namespace bench {

// A group of rows of the table. Define one at namespace scope; it runs in a process of its own.
struct Suite {
  Suite(std::string title, std::function<void()> run);
};

// Does some work and returns the seconds that one unit of it took.
using Trial = std::function<double()>;

// Runs the two in turn `rounds` times and prints the ratio of their medians beside `limit`.
void Compare(const std::string& what, const Trial& ours, const std::string& peer,
             const Trial& theirs, double limit, int rounds = 21);

// Prints a row for a figure that is no ratio of two trials.
void Report(const std::string& what, double figure, double limit, const std::string& remark);

// The seconds that one of `count` calls takes.
template <class Work>
double TimeEach(int count, Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

}  // namespace bench
