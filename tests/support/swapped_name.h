#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "support/temp_folder.h"

// Swaps a name with a link to `target`, in one step and over and over, on a thread of its own until
// the object goes: as the user who owns a folder can while a program works in it. The link waits
// beside the name, under the name and ".swap". Where the program deleted the link and made the
// name anew, the old one is moved to the name and ".old", and the link made again. With a user, the
// thread is that user alone, while the rest of the process stays who it was.
class SwappedName {
 public:
  SwappedName(const std::filesystem::path& name, const std::filesystem::path& target,
              std::optional<uid_t> user = std::nullopt)
      : _thread([name, target, user, link = name.string() + ".swap"](const std::stop_token& stop) {
          // The system calls, unlike the library's functions, change the calling thread alone.
          if (user && (syscall(SYS_setgroups, 0, nullptr) != 0 ||
                       syscall(SYS_setresgid, *user, *user, *user) != 0 ||
                       syscall(SYS_setresuid, *user, *user, *user) != 0)) {
            std::abort();
          }
          for (int round = 0; !stop.stop_requested(); ++round) {
            if (!IsLink(name) && !IsLink(link)) {
              struct stat status{};
              if (lstat(link.c_str(), &status) == 0) {
                const std::string old = name.string() + ".old" + std::to_string(round);
                (void)rename(link.c_str(),
                             access(name.c_str(), F_OK) == 0 ? old.c_str() : name.c_str());
              }
              (void)symlink(target.c_str(), link.c_str());
            }
            (void)renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
          }
        }) {}

 private:
  static bool IsLink(const std::filesystem::path& path) {
    struct stat status{};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  }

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
