/*
 * Converts between the command line and Options, in both directions. Parse binds each option to a
 * field, lets CLI11 fill them in, and then judges the unknown arguments itself, since one of them
 * may be the launch platform. RestartCommandLine appends the remaining answers and time to the
 * original arguments and relies on the last value of a repeated option winning. A change to the
 * spelling of an option or answer therefore has to be made on both sides.
 */
#include "player/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <climits>

#include "platform/core/format.h"
#include "platform/core/text.h"

namespace player {
namespace {

constexpr const char* kFooter =
    "An argument such as -platform=steam names the store that launched the game.\n\n"
    "Exit status:\n"
    "  0  the game ran\n"
    "  1  the application could not start, the time ran out, or it quit before the game ran\n"
    "  2  the command line is wrong\n"
    "  3  a message box was left without an answer";

// The least that --timeout accepts, and the floor that RestartCommandLine applies. It survives the
// three decimals printed there, as 0.001.
constexpr double kShortestTimeout = 0.001;

// The launch flow reads this argument itself, in all of its spellings.
bool IsLaunchPlatform(const std::vector<std::string>& arguments) {
  // The arguments are joined first, so "-platform=steam" and the three words "-platform = steam"
  // both give the key "-platform" and the value "steam". A space inside the key means that another
  // unknown argument came before it. In "-platform=steam --bogus" the " --" in the value gives
  // away a second option, so the whole is refused.
  const std::string text = core::ToLower(core::Join(arguments, " "));
  const auto [before, after] = core::SplitOnce(text, '=');
  const std::string_view key = core::Trim(before);
  return key.ends_with("platform") && key.find(' ') == std::string_view::npos &&
         !core::Trim(after).empty() && after.find(" --") == std::string_view::npos;
}

// What the parser did not know, unless it is the launch platform.
void RefuseExtras(const CLI::App& parser) {
  const std::vector<std::string> extras = parser.remaining();
  if (!extras.empty() && !IsLaunchPlatform(extras)) {
    // ExtrasError joins its list from the back, so the reversed copy prints in the order that was
    // typed.
    throw CLI::ExtrasError({extras.rbegin(), extras.rend()});
  }
}

std::deque<Answer> ParseAnswers(const std::string& list) {
  std::deque<Answer> answers;
  // RestartCommandLine passes an empty list once the answers are used up. It means no answers, not
  // one unreadable word.
  if (list.empty()) return answers;
  for (const std::string_view word : core::Split(list, ',')) {
    const std::optional<Answer> answer = ParseAnswer(word);
    if (!answer) {
      throw CLI::ValidationError("--answer", core::Format("\"{0}\" is not ok or cancel", word));
    }
    answers.push_back(*answer);
  }
  return answers;
}

void Declare(CLI::App& parser, Options& options) {
  parser.add_option("--app", options.app, "The packaged data")
      ->required()
      ->check(CLI::ExistingDirectory)
      ->option_text("DIR");
  parser.add_option("--data", options.data, "The persistent data folder, created when missing")
      ->required()
      ->option_text("DIR");
  parser
      .add_option("--version-url", options.versionUrl,
                  "The version server, or several joined by |, instead of the app's")
      ->option_text("URL");
  parser.add_flag("--headless", options.headless, "Show the updater on standard output");
  parser.add_option("--frames", options.frames, "Quit after the game has had N frames")
      ->check(CLI::Range(0, INT_MAX))
      ->option_text("N");
  parser
      .add_option_function<std::string>(
          "--answer", [&](const std::string& list) { options.answers = ParseAnswers(list); },
          "Without a window, press these buttons in the message boxes, in order")
      ->option_text("ok,cancel,...");
  parser
      .add_option_function<double>(
          "--timeout", [&](double seconds) { options.timeout.emplace(seconds); },
          "Give up after this time")
      ->check(CLI::Range(kShortestTimeout, 1e9))
      ->option_text("SECONDS");
}

}  // namespace

std::string_view ToString(Answer answer) { return answer == Answer::Ok ? "ok" : "cancel"; }

// Compares against ToString, so whatever RestartCommandLine writes can be read back. Case and
// surrounding blanks do not matter: " OK " gives Ok.
std::optional<Answer> ParseAnswer(std::string_view text) {
  for (const Answer answer : {Answer::Ok, Answer::Cancel}) {
    if (core::EqualsIgnoreCase(core::Trim(text), ToString(answer))) return answer;
  }
  return std::nullopt;
}

std::variant<Options, ExitCode> Options::Parse(std::vector<std::string> commandLine) {
  Options options = {.commandLine = std::move(commandLine)};
  CLI::App parser("Runs a Keel application on the desktop.", "keel-player");
  // Extras are allowed here so that they reach RefuseExtras, which can let the launch platform
  // pass.
  parser.footer(kFooter)->allow_extras();
  // A restart appends what has changed.
  parser.option_defaults()->take_last();
  // CLI11 gives an option its defaults when it is added, so take_last has to be set before this
  // call.
  Declare(parser, options);
  try {
    // The program's path is the first element and is left out of the parse, so the command line
    // must hold at least one string.
    try {
      // The parser takes the arguments last first.
      parser.parse(
          std::vector(options.commandLine.rbegin(), std::prev(options.commandLine.rend())));
    } catch (const CLI::RequiredError&) {
      // An option that was mistyped explains better why another one is missing.
      RefuseExtras(parser);
      throw;
    }
    RefuseExtras(parser);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports a request for help as a ParseError too. exit prints the text and returns 0 for
    // help, and every other code becomes BadCommandLine.
    return parser.exit(error) == 0 ? ExitCode::Success : ExitCode::BadCommandLine;
  }
  return options;
}

// With --timeout 30 and 12.5 seconds elapsed this appends "--timeout 17.500". The old values stay
// in the list and are overruled by the later ones. Once the time is used up, the floor keeps the
// value within the range that Parse accepts.
std::vector<std::string> Options::RestartCommandLine(std::chrono::duration<double> elapsed) const {
  std::vector<std::string> words;
  words.reserve(answers.size());
  for (const Answer answer : answers) words.emplace_back(ToString(answer));

  std::vector<std::string> arguments = commandLine;
  arguments.insert(arguments.end(), {"--answer", core::Join(words, ",")});
  if (timeout) {
    const double left = std::max((*timeout - elapsed).count(), kShortestTimeout);
    arguments.insert(arguments.end(), {"--timeout", core::Format("{0:F3}", left)});
  }
  return arguments;
}

}  // namespace player
