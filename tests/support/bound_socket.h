#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/file.h"

// A Unix socket bound at a path, which leaves a socket file there; closed with the object. Opening
// that file fails with ENXIO rather than blocking.
class BoundSocket {
 public:
  explicit BoundSocket(const std::filesystem::path& path) {
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    if (path.native().size() >= sizeof address.sun_path) {
      errno = ENAMETOOLONG;
      core::ThrowIoError("bind a socket at", path);
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    _descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_descriptor < 0 ||
        bind(_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      core::ThrowIoError("bind a socket at", path);
    }
  }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  ~BoundSocket() {
    if (_descriptor >= 0) close(_descriptor);
  }

 private:
  int _descriptor = -1;
};
