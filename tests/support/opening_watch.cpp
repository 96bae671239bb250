/*
 * Uses inotify to notice that a named file is opened. The constructor starts watching the parent
 * folder, and the kernel queues events from then on, so an opening that precedes Await is still
 * found.
 */
#include "support/opening_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

OpeningWatch::OpeningWatch(std::filesystem::path file) : _file(std::move(file)) {
  _descriptor = inotify_init1(IN_CLOEXEC);
  // The folder is watched, so that the file may be made by its opener.
  if (_descriptor < 0 ||
      inotify_add_watch(_descriptor, _file.parent_path().c_str(), IN_OPEN | IN_ONLYDIR) < 0) {
    throw std::runtime_error("Cannot watch " + _file.string() + ": " + std::strerror(errno));
  }
}

OpeningWatch::~OpeningWatch() { close(_descriptor); }

void OpeningWatch::Await() {
  // Aligned because the bytes are read in place as inotify_event records.
  alignas(inotify_event) std::array<char, 4096> events{};
  for (;;) {
    pollfd watched{.fd = _descriptor, .events = POLLIN};
    if (poll(&watched, 1, 60'000) != 1) {
      throw std::runtime_error("Nothing opened " + _file.string());
    }
    const ssize_t count = read(_descriptor, events.data(), events.size());
    for (ssize_t at = 0; at < count;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
      // An event about the folder itself carries no name, so its length is 0.
      if (event->len > 0 && _file.filename() == event->name) return;
      // Records vary in size: the name, with its padding, follows the fixed part.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}
