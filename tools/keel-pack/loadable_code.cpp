/*
 * Tries out the game's code by really loading it, in a forked child. The parent reads all code
 * assets into memory, forks, and collects through a pipe what the child reports; the child sends
 * an index before each load and a mark with a reason if one fails. From the child's exit status
 * and the last index received, the parent works out which asset failed, even when the child died
 * without a word. The reason is then turned into advice on how to mend it.
 */
#include "keel-pack/loadable_code.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "keel-pack/launchable_release.h"
#include "launch/config/asset_config.h"
#include "launch/hotfix/native_resource_engine.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/runtime/assembly.h"
#include "platform/runtime/shared_object.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// The child reports on its pipe the index of each asset before it loads it and, when the load
// fails, one of these, followed by the reason.
constexpr char kNotAnObject = '!';
// Neither mark is a digit, which is how the parent tells a mark from the next index.
constexpr char kRefused = '?';

// The dynamic linker's own wording, on which the search for the symbol's name depends.
constexpr std::string_view kUndefined = "undefined symbol: ";

// A pipe may take only part of the text, so this goes on with the rest. Other errors than an
// interruption end it silently, as the child has nowhere else to report.
void WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Runs in the child, which ends here. Its outputs go nowhere, so that what the game's code prints
// as it loads does not mix with this program's one line.
[[noreturn]] void LoadInChild(const std::vector<core::Bytes>& images, int report) {
  const int nowhere = open("/dev/null", O_RDWR);
  for (const int output : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nowhere, output);
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Sent before the load, because a constructor may crash the process: the last index in the
    // pipe then still names the asset.
    WriteAll(report, std::to_string(i) + '\n');
    // Holds the meaning of a failure at this point: until the check has passed, the image is no
    // usable shared object; after it, the load itself was refused.
    char kind = kNotAnObject;
    try {
      (void)runtime::CheckSharedObject(images[i]);
      kind = kRefused;
      (void)runtime::Assembly::Load(images[i]);
    } catch (...) {
      WriteAll(report, kind + core::ErrorReport::Of(std::current_exception()).message);
      // With _exit the child skips exit handlers and static destructors, and does not flush output
      // buffers that it inherited from the parent.
      _exit(EXIT_FAILURE);
    }
  }
  _exit(EXIT_SUCCESS);
}

struct ChildReport {
  std::string text;
  int status = 0;
};

ChildReport LoadInChildProcess(const std::vector<core::Bytes>& images) {
  std::array<int, 2> pipe{};
  if (pipe2(pipe.data(), O_CLOEXEC) != 0) core::ThrowIoError("create a pipe to check", "the code");
  const pid_t child = fork();
  if (child == 0) {
    close(pipe[0]);
    LoadInChild(images, pipe[1]);
  }
  // The parent has to drop its own writing end, or the read below would never see the end of the
  // pipe. A failed fork passes through here too: no writer is left, so the loop ends at once, the
  // pipe is closed, and only then is the error thrown.
  close(pipe[1]);
  ChildReport report;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t read = ::read(pipe[0], buffer.data(), buffer.size());
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    report.text.append(buffer.data(), static_cast<std::size_t>(read));
  }
  close(pipe[0]);
  if (child < 0) core::ThrowIoError("start a process to check", "the code");
  // Waits only after the pipe is drained; the other way round, a child with a long reason could
  // block on a full pipe while the parent waits for it. The wait is repeated when a signal
  // interrupts it.
  while (waitpid(child, &report.status, 0) < 0 && errno == EINTR) {
  }
  return report;
}

std::string Demangled(const std::string& symbol) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free. A symbol that it cannot read
  // is returned unchanged.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : symbol;
}

// The symbol of "…: undefined symbol: NAME" or "…: undefined symbol: NAME, version V".
std::optional<std::string> MissingSymbol(std::string_view reason) {
  const std::size_t at = reason.find(kUndefined);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view symbol = reason.substr(at + kUndefined.size());
  // The name ends at a comma, space or newline: "foo, version V" gives foo. Without one, the whole
  // rest is the name.
  symbol = symbol.substr(0, symbol.find_first_of(", \n"));
  return Demangled(std::string(symbol));
}

std::string AssemblyName(std::string_view asset) {
  // Cuts at the first dot; a name without a dot stays whole.
  return std::string(asset.substr(0, asset.find('.')));
}

std::string PutThere(std::string_view asset) {
  return core::Format("put there the {0} that keel_add_assembly builds", asset);
}

// To follow a colon.
std::string LowerFirst(const std::string& text) {
  // The std::min keeps substr from throwing on an empty text.
  return core::ToLower(text.substr(0, 1)) + text.substr(std::min<std::size_t>(text.size(), 1));
}

// What is wrong with the asset at the index, and how to mend it.
std::string Diagnosis(std::size_t index, char kind, const std::string& reason) {
  const std::string name = AssemblyName(kCodeAssets[index]);
  if (kind == kNotAnObject) {
    return LowerFirst(reason) + ": " + PutThere(kCodeAssets[index]);
  }
  if (const std::optional<std::string> symbol = MissingSymbol(reason)) {
    std::string before;
    for (std::size_t i = 0; i < index; ++i) {
      // Index 3 gives "by A, B and C, which load before it, ". Index 1 gives "by A, which loads
      // before it, ", since the test for the first name comes before the test for the last.
      before += (i == 0 ? "by " : i + 1 == index ? " and " : ", ") + AssemblyName(kCodeAssets[i]);
    }
    if (index > 0) before += index == 1 ? ", which loads before it, " : ", which load before it, ";
    return core::Format(
        "it needs {0}, which is defined neither {1}nor by libkeel or the system's libraries: "
        "define it, or link {2} with what defines it",
        *symbol, before, name);
  }
  // Recognized by the wording of the reason, so a change to that message in the runtime has to be
  // matched here.
  if (reason.find("interface version") != std::string::npos) {
    return LowerFirst(reason) + ": build it against the Keel that this keel-pack comes with";
  }
  return LowerFirst(reason);
}

std::string EndOf(int status) {
  if (WIFSIGNALED(status)) {
    return core::Format("signal {0} ({1})", WTERMSIG(status), strsignal(WTERMSIG(status)));
  }
  return core::Format("exit status {0}", WEXITSTATUS(status));
}

}  // namespace

void ExpectLoadableCode(const std::string& package, const fs::path& assets) {
  if (package != FrameWork::AssetConfig::DefaultAssetPackage) return;
  std::vector<core::Bytes> images;
  std::vector<std::string> locations;
  // An image, its location and its entry in kCodeAssets share one index, which is also the number
  // that the child reports.
  for (const std::string_view asset : kCodeAssets) {
    locations.push_back(NativeResourceEngine::GetHotfixAssetPath(asset));
    images.push_back(core::ReadFile(assets / locations.back()));
    if (images.back().empty()) {
      throw core::ArgumentError(core::Format("No client could load {0}: it is empty: {1}",
                                             locations.back(), PutThere(asset)));
    }
  }

  const ChildReport report = LoadInChildProcess(images);
  if (WIFEXITED(report.status) && WEXITSTATUS(report.status) == EXIT_SUCCESS) return;
  std::string_view rest = report.text;
  std::size_t index = 0;
  // Reads past the index lines and keeps the last. "0\n1\n?reason" leaves index 1 and "?reason";
  // "0\n1\n" leaves index 1 and nothing, which means that the process ended while it loaded the
  // second asset. The limit keeps the index within the arrays.
  while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
    const auto [line, after] = core::SplitOnce(rest, '\n');
    index = std::min<std::size_t>(std::stoul(std::string(line)), kCodeAssets.size() - 1);
    rest = after;
  }
  const std::string diagnosis =
      rest.empty() ? core::Format(
                         "it ended the process that loaded it, with {0}: a constructor in "
                         "it, or in what it links, fails as it loads",
                         EndOf(report.status))
                   : Diagnosis(index, rest.front(), std::string(rest.substr(1)));
  throw core::ArgumentError(
      core::Format("No client could load {0}: {1}", locations[index], diagnosis));
}

}  // namespace pack
