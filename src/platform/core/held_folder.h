#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The one folder that a process writes in, held open by its descriptor. The functions of file.h
// reach each path beneath it from that descriptor, through the descriptors of the folders on the
// way, and follow no link there, not even one that another process puts in the place of a folder
// while they work. So nothing that they open, create, remove or rename beneath it lies outside,
// and swapping the folder itself, once it is held, changes nothing. Paths elsewhere are reached as
// the system resolves them. Any thread.
namespace core {

// Holds the folder, which must exist, in place of one held before. Links up to and including it
// are followed once, here: whoever names it chooses it. Throws IoError.
void HoldFolder(const std::filesystem::path& folder);

// Lets go of the held folder, after which its paths are reached as any others.
void ReleaseFolder();

struct HeldFolder;

// Where a function of file.h finds one name: the folder that holds it, opened beneath the held
// folder without following any link, and the name in it; or, for a path elsewhere and for the
// held folder itself, the path.
class Place {
 public:
  explicit Place(const std::filesystem::path& path);
  Place(Place&& other) noexcept;
  Place& operator=(Place&&) = delete;
  ~Place();

  // For the *at calls: a descriptor, AT_FDCWD, or -1 where the way could not be opened.
  [[nodiscard]] int folder() const { return _folder; }
  [[nodiscard]] const char* name() const { return _name.c_str(); }

  // Beneath the held folder, where no link is followed, the last name's neither.
  [[nodiscard]] bool isHeld() const { return _held != nullptr; }
  // O_NOFOLLOW for opening the name, where no link is followed.
  [[nodiscard]] int noFollow() const;

  // What errno said when a folder on the way could not be opened, a link among them; else 0.
  // ENOENT: the way, and so the name, does not exist.
  [[nodiscard]] int wayError() const { return _wayError; }
  // Throws "Cannot <action> <path>: <what errno said>" when the way could not be opened.
  void ExpectWay(std::string_view action, const std::filesystem::path& path) const;

 private:
  std::shared_ptr<const HeldFolder> _held;
  int _folder;
  bool _ownsFolder = false;
  int _wayError = 0;
  std::string _name;
};

}  // namespace core
