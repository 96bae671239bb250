// A network library that echoes. It declares the shared layout on its own, as a real one would,
// and lacks `clear_log`.

#include <cstdint>
#include <thread>

struct Message {
  std::uint64_t socket;
  const void* data;
  std::int32_t size;
  std::int32_t transport;
  std::int32_t state;
};

using Logger = void (*)(const char*, std::int32_t, std::int32_t);
using Receiver = void (*)(Message);

namespace {

Logger logger;
Receiver receiver;

}  // namespace

extern "C" {

void register_log(Logger callback) { logger = callback; }

void set_tcp_callback(Receiver callback) { receiver = callback; }

std::int32_t native_init(std::int32_t workers, std::int32_t level) {
  std::thread([=] { logger("ready, and no end mark", 5, level); }).join();
  return workers;
}

std::int32_t get_rtt(std::int32_t type) { return 40 + type; }

std::int32_t get_rtt_state(std::int32_t type) { return 3 - type; }

std::int32_t send_tcp_msg(const void* bytes, std::int32_t size, std::int32_t transport) {
  std::thread([=] { receiver({0x8000'0000'0000'0001, bytes, size, transport, 2}); }).join();
  return size;
}
}
