#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <thread>

#include "support/temp_folder.h"

// Swaps a name with a link to `target`, in one step and over and over, on a thread of its own until
// the object goes: as the user who owns a folder can while a program works in it. The link waits
// beside the name, under the name and ".swap", and is made again when the program deletes it.
class SwappedName {
 public:
  SwappedName(const std::filesystem::path& name, const std::filesystem::path& target)
      : _thread([name, target, link = name.string() + ".swap"](const std::stop_token& stop) {
          while (!stop.stop_requested()) {
            (void)symlink(target.c_str(), link.c_str());
            (void)renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
          }
        }) {}

 private:
  std::jthread _thread;
};

// Every name beneath a folder, with a file's bytes or a link's target, to tell whether anything
// there changed.
inline std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder);
    if (entry.is_symlink()) {
      contents[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
    } else {
      contents[name] = entry.is_regular_file() ? ReadText(entry.path()) : "folder";
    }
  }
  return contents;
}
