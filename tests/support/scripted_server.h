#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An HTTP server on loopback that misbehaves on request. Any thread may use it.
class ScriptedServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    // With the query, as it was sent.
    std::string target;
    std::map<std::string, std::string> headers;
    std::string body;
  };

  enum class Fault {
    None,
    Stall,    // sends half the body, then nothing
    Cut,      // sends half the body, then closes
    Corrupt,  // flips a bit of the last byte
    Endless,  // sends zeros for ever
    Trickle,  // sends the body in pieces, over a second and a half
  };

  struct Reply {
    int status = 200;
    std::string body;
    Fault fault = Fault::None;
    std::string contentType = "text/plain";
    std::string location;
    // Sends the body this many times, for large ones.
    std::size_t repeat = 1;
    // Sends the body at this pace, from the first byte on, like a slow line; 0 sends it at once.
    std::size_t bytesPerSecond = 0;
    // Sends this much of a paced body at once before the pace begins, like a host that starts
    // fast and then trickles.
    std::size_t fastBytes = 0;
    // A request for the rest of the body ("Range: bytes=N-") is answered with it, as 206, unless
    // this is set or "If-Range" names another entity tag than this one.
    bool ignoresRanges = false;
    std::string entityTag;
    // Sent as the Content-Range of such a 206 in place of the right one.
    std::string contentRange;
    // Waits this long before it answers, like a host that is slow to begin.
    std::chrono::milliseconds firstByteAfter{};
  };

  // Port 0 takes a free one.
  explicit ScriptedServer(int port = 0);
  // Speaks TLS with a new self-signed certificate for `name`, which it writes to the file.
  ScriptedServer(const std::string& name, const std::filesystem::path& certificateFile);
  ~ScriptedServer();

  [[nodiscard]] int port() const;
  [[nodiscard]] std::string Url(const std::string& path = "") const;

  // Answers the paths that end so with these replies in turn, and then with the last. A later
  // script for the same ending replaces the earlier; an empty one removes it.
  void On(const std::string& ending, std::vector<Reply> replies);
  // What no script answers comes from this folder, or is a 404.
  void ServeFolder(const std::filesystem::path& folder);
  // Sends every body through one line of this pace, which all connections share, like a slow
  // link that a client's connections divide among themselves; 0 lifts it. A reply's own pace
  // comes on top.
  void ShareOneLine(std::size_t bytesPerSecond);
  // Gets the last word on every reply, on a thread of the server.
  void Intercept(std::function<void(const Request&, Reply&)> intercept);

  // The requests so far whose path ends so.
  [[nodiscard]] std::vector<Request> requests(const std::string& ending = "") const;
  void ForgetRequests();

  // An address on which nobody listens.
  [[nodiscard]] static std::string DeadUrl() { return "http://127.0.0.1:1"; }

 private:
  struct State;
  std::unique_ptr<State> _state;
};
