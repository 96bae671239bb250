// keel-fuzz --list, or keel-fuzz --target=NAME CORPUS [libFuzzer's options]

#include "target.h"

#include <cstdio>
#include <map>

#include "platform/core/file.h"
#include "platform/core/text.h"

namespace {

struct Entry {
  std::function<std::vector<std::string>()> seeds;
  std::function<void(core::ByteView)> run;
};

// Built on first use, because targets in other source files register during static initialisation.
auto& Targets() {
  static std::map<std::string, Entry, std::less<>> targets;
  return targets;
}

// Set once by LLVMFuzzerInitialize, before the first input. The pointer stays valid because a map
// does not move its entries.
const Entry* chosen = nullptr;

}  // namespace

fuzz::Target::Target(std::string name, std::function<std::vector<std::string>()> seeds,
                     std::function<void(core::ByteView)> run) {
  Targets().emplace(std::move(name), Entry{std::move(seeds), std::move(run)});
}

// libFuzzer calls this once, before it reads the corpus, so the seeds written here are used in the
// same run.
extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
  const auto target =
      *count < 3 ? Targets().end() : Targets().find(core::SplitOnce((*arguments)[1], '=').second);
  // Too few arguments or an unknown name print the list. A single argument, such as --list, counts
  // as success, anything else as failure.
  if (target == Targets().end()) {
    for (const auto& [name, entry] : Targets()) std::puts(name.c_str());
    std::exit(*count == 2 ? EXIT_SUCCESS : EXIT_FAILURE);
  }
  chosen = &target->second;
  // A file in place of the corpus is a finding to run again.
  const std::filesystem::path corpus = (*arguments)[2];
  if (std::filesystem::is_regular_file(corpus)) return 0;
  int number = 0;
  // The names start at seed-1 each time, so another run overwrites the seeds and does not add to
  // them.
  for (const std::string& seed : chosen->seeds())
    core::WriteFile(corpus / ("seed-" + std::to_string(++number)), core::AsBytes(seed));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  chosen->run({bytes, size});
  return 0;
}
