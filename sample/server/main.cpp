// The sample's version server and resource host in one, for this machine only.

#include <httplib.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/format.h"
#include "platform/core/text.h"

namespace {

constexpr const char* kUsage =
    "Usage: sample-server SITE [KIB_PER_SECOND]\n"
    "Serves the folder SITE on a free loopback port, and prints its version address.\n";
constexpr const char* kAddress = "127.0.0.1";
constexpr const char* kVersionPath = "/version/version.php";
constexpr const char* kReply = R"({{"status":0,"ret":0,"res_url":"{0}","cg_urls":["{0}/CG"]}})";

// On a slow line the new video comes this late, so that the packaged one is seen first.
constexpr std::chrono::seconds kVideoDelay{5};

// Holds a file back for as long as it would take on one line that all requests share.
void Throttle(std::size_t bytes, unsigned kibPerSecond) {
  static std::mutex line;
  const std::lock_guard lock(line);
  std::this_thread::sleep_for(std::chrono::microseconds(bytes * 1'000'000 / 1024 / kibPerSecond));
}

}  // namespace

int main(int argc, char** argv) {
  const auto rate = argc == 3 ? core::ParseInteger<unsigned>(argv[2]) : 0;
  httplib::Server server;
  if (argc < 2 || argc > 3 || !rate || !server.set_mount_point("/", argv[1])) {
    std::cerr << kUsage;
    return 2;
  }
  const int port = server.bind_to_any_port(kAddress);
  if (port < 0) {
    std::cerr << "sample-server: cannot listen on " << kAddress << '\n';
    return 1;
  }

  const std::string host = core::Format("http://{0}:{1}", kAddress, port);
  server.Get(kVersionPath, [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(core::Format(kReply, host), "application/json");
  });
  if (*rate > 0) {
    server.set_file_request_handler(
        [&](const httplib::Request& request, httplib::Response& response) {
          if (request.path.ends_with(".mp4")) std::this_thread::sleep_for(kVideoDelay);
          Throttle(response.body.size(), *rate);
        });
  }
  server.set_tcp_nodelay(true);

  std::cout << host << kVersionPath << '\n' << std::flush;
  return server.listen_after_bind() ? 0 : 1;
}
