#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

// Links planted in a folder at the next names that a writer of this process would give its drafts:
// the first leads to a file outside, the second to a name outside that nothing has. Each test runs
// in a process of its own, so those names are known.
class PlantedLinks {
 public:
  // `prefix` is the draft's name up to its process id, such as "keys.store.tmp-".
  PlantedLinks(const std::filesystem::path& folder, const std::string& prefix)
      : draft(folder / (prefix + std::to_string(getpid()) + "-")) {
    WriteText(_outside / "victim", "outside");
    std::filesystem::create_symlink(_outside / "victim", draft.string() + "1");
    std::filesystem::create_symlink(_outside / "made", draft.string() + "2");
  }

  // Whether the writer left everything outside as it was.
  [[nodiscard]] bool outsideIsUntouched() const {
    return ReadText(_outside / "victim") == "outside" &&
           !std::filesystem::exists(_outside / "made");
  }

  // The drafts' names without their count.
  const std::filesystem::path draft;

 private:
  TempFolder _outside;
};
