#include "platform/engine/console.h"

#include "support/console_capture.h"

namespace {

using testing::ElementsAre;

// A path of many levels, as an error names it, in characters of three bytes each.
std::string DeepPath(int levels) {
  std::string path;
  for (int level = 0; level < levels; ++level) path += "/层";
  return path;
}

TEST(Console, CutsTheMiddleOutOfEachLongLineOfAProblem) {
  const ConsoleCapture console;
  const std::string deep = "Cannot open " + DeepPath(10'000) + ": Permission denied";
  engine::Console::LogError("short\n" + deep + "\nend");
  engine::Console::LogException(core::IoError(deep));
  engine::Console::Log(deep);

  const std::vector<std::string> messages = console.all();
  ASSERT_EQ(messages.size(), 3);
  EXPECT_TRUE(messages[0].starts_with("short\n") && messages[0].ends_with("\nend"));
  const std::string cuts[] = {messages[0].substr(6, messages[0].size() - 10), messages[1]};
  for (const std::string& cut : cuts) {
    EXPECT_LT(cut.size(), 1000);
    // Cut between whole characters: nothing but the mark breaks the run of "/层".
    EXPECT_THAT(cut, testing::MatchesRegex("(IoError: )?Cannot open (/层)+/? … /?层(/层)+: "
                                           "Permission denied"));
  }
  EXPECT_EQ(messages[2], deep);
}

TEST(Console, LeavesALineOf999BytesWhole) {
  const ConsoleCapture console;
  const std::string longest(999, 'x');
  engine::Console::LogWarning(longest + "\n" + longest);
  EXPECT_THAT(console.warnings(), ElementsAre(longest + "\n" + longest));
}

}  // namespace
