// Singletons and other process-wide state are part of what is tested, so every test gets a process
// of its own: a program that is asked for several tests starts itself once for each.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Lists the tests that the command line selects, as `Suite.Test`, the form that the filter flag
// expects. GoogleTest has already applied the filter when the listener asks.
std::vector<std::string> SelectedTests(const testing::UnitTest& tests) {
  std::vector<std::string> names;
  for (int s = 0; s < tests.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *tests.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& test = *suite.GetTestInfo(t);
      if (test.should_run()) names.push_back(std::string(suite.name()) + '.' + test.name());
    }
  }
  return names;
}

// Runs this same executable with a filter for one test. The child then selects a single test and
// runs it itself, which ends the recursion.
bool PassesAlone(std::string program, const std::string& test) {
  std::string filter = "--gtest_filter=" + test;
  std::string brief = "--gtest_brief=1";
  char* arguments[] = {program.data(), filter.data(), brief.data(), nullptr};
  std::printf("%s\n", test.c_str());
  // Puts the name ahead of anything that the child prints.
  std::fflush(stdout);
  pid_t child = 0;
  int status = 0;
  // posix_spawn returns 0 on success. A status of 0 means a normal exit with code 0, so a crash
  // counts as a failure.
  return posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environ) == 0 &&
         waitpid(child, &status, 0) == child && status == 0;
}

class OneProcessPerTest : public testing::EmptyTestEventListener {
 public:
  explicit OneProcessPerTest(std::string program) : _program(std::move(program)) {}

  void OnTestProgramStart(const testing::UnitTest& tests) override {
    const std::vector<std::string> names = SelectedTests(tests);
    if (names.size() <= 1) return;
    // A negative repeat count, which GoogleTest takes as endless, gives one round here.
    const int rounds = std::max(1, GTEST_FLAG_GET(repeat));
    std::vector<std::string> failed;
    for (int round = 0; round < rounds; ++round) {
      for (const std::string& name : names) {
        if (!PassesAlone(_program, name)) failed.push_back(name);
      }
    }
    for (const std::string& name : failed) std::printf("FAILED: %s\n", name.c_str());
    // Counts runs, not tests: 3 tests in 2 rounds with one failing each time give 4 passed, 2
    // failed.
    std::printf("%zu passed, %zu failed\n", rounds * names.size() - failed.size(), failed.size());
    std::fflush(stdout);
    // Ends the parent before GoogleTest would run the tests in it. _Exit does not flush the
    // streams, hence the flush above.
    std::_Exit(failed.empty() ? EXIT_SUCCESS : EXIT_FAILURE);
  }

 private:
  std::string _program;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // GoogleTest takes ownership of an appended listener.
  testing::UnitTest::GetInstance()->listeners().Append(new OneProcessPerTest(argv[0]));
  return RUN_ALL_TESTS();
}
