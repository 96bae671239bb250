#pragma once

#include <cstdint>
#include <string>

#include "bridges/monitor/network_types.h"

namespace NativeApp {

// The network monitor and TCP service, which live partly in the game's activity and partly in the
// library "networkapi".
class Native {
 public:
  // The library calls these on threads of its own.
  using Log = void (*)(const char* message, std::int32_t size, NativeLogLevel logLevel);
  using MsgCallback = void (*)(MsgCallbackData data);

  // Calls on the activity that NySdkManager holds; without one they do nothing. A Java failure is
  // logged, and so is a call from another thread than the main one.
  static void startMonitor();
  static void stopMonitor();
  static void startRttCheck(const std::string& host, std::int16_t port);
  static void stopRttCheck();
  // Java gets the port's 16 bits as a short, so a high one arrives negative.
  static void startTcp(const std::string& url, std::uint16_t port,
                       NetworkTransportType transportType);
  static void stopTcp(NetworkTransportType transportType, std::int64_t socketId);

  // The library's functions, for any thread. Each is bound at its first call; while the library or
  // the function is missing, it throws runtime::NativeLibraryError.
  static void register_log(Log logger);
  static void clear_log();
  static std::int32_t native_init(std::int32_t workerCount, std::int32_t logLevel);
  static std::int32_t get_rtt(NetworkType type);
  static NetworkState get_rtt_state(NetworkType type);
  static void set_tcp_callback(MsgCallback callback);
  static std::int32_t send_tcp_msg(const std::uint8_t* bytes, std::int32_t size,
                                   std::int32_t transport_type);
};

}  // namespace NativeApp
