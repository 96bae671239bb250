/*
 * Keeps the suites that register themselves before main, runs each wanted one in a forked child
 * and prints the rows of a Markdown table. main chooses suites by a part of their title, and the
 * child's calls to Compare and Report print the rows. Only the wait status comes back to the
 * parent, so a suite that crashes or throws loses its remaining rows and fails the run, while
 * later suites still get their turn.
 */
#include "comparison.h"

#include <fmt/core.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace bench {
namespace {

// Built on first use, so that suites in other source files can register during static
// initialisation, in whatever order those files come.
auto& Suites() {
  static std::map<std::string, std::function<void()>> suites;
  return suites;
}

// Needs at least one value. Of 21 it takes index 10, the middle one; of an even number, the upper
// of the middle two.
double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

std::string Duration(double seconds) {
  if (seconds >= 1e-3) return fmt::format("{:.0f} ms", seconds * 1e3);
  if (seconds >= 1e-5) return fmt::format("{:.0f} µs", seconds * 1e6);
  return fmt::format("{:.1f} ns", seconds * 1e9);
}

bool RunsAlone(const std::function<void()>& suite) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    suite();
    std::exit(EXIT_SUCCESS);
  }
  int status = 0;
  // A status of zero means exit code 0 and no signal. A failed fork gives -1 and counts as not
  // finished.
  return child > 0 && waitpid(child, &status, 0) == child && status == 0;
}

}  // namespace

Suite::Suite(std::string title, std::function<void()> run) {
  Suites().emplace(std::move(title), std::move(run));
}

void Compare(const std::string& what, const Trial& ours, const std::string& peer,
             const Trial& theirs, double limit, int rounds) {
  std::vector<double> ourTimes;
  std::vector<double> theirTimes;
  // The sides alternate, so that a slow spell of the machine falls on both.
  for (int round = 0; round < rounds; ++round) {
    ourTimes.push_back(ours());
    theirTimes.push_back(theirs());
  }
  const double our = Median(ourTimes);
  const double their = Median(theirTimes);
  Report(what, our / their, limit,
         fmt::format("{} against {}: {}", Duration(our), peer, Duration(their)));
}

void Report(const std::string& what, double figure, double limit, const std::string& remark) {
  fmt::print("| {:<52} | {:>6.2f} | {:>5} | {:<6} | {} |\n", what, figure, limit,
             figure <= limit ? "met" : "missed", remark);
  std::fflush(stdout);
}

}  // namespace bench

int main(int argc, char** argv) {
  // With no argument this stays empty, and an empty string is found in every title, so all suites
  // run.
  const std::string wanted = argc > 1 ? argv[1] : "";
  fmt::print("| {:<52} | figure | limit |        | measured |\n|---|--:|--:|---|---|\n", "what");
  int status = EXIT_SUCCESS;
  for (const auto& [title, suite] : bench::Suites()) {
    if (title.find(wanted) == std::string::npos || bench::RunsAlone(suite)) continue;
    fmt::print(stderr, "{} did not finish\n", title);
    status = EXIT_FAILURE;
  }
  return status;
}
