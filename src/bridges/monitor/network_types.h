#pragma once

#include <cstdint>

// The values and the layout here are shared with the library "networkapi".

enum class NativeLogLevel : std::int32_t { Error = 1, Warn = 2, Info = 3, Debug = 4, Off = 5 };

enum class NetworkType : std::int32_t { UdpWifi = 0, UdpCell = 1, TcpWifi = 2, TcpCell = 3 };

enum class NetworkState : std::int32_t { Ok = 0, Connecting = 1, Closed = 2, ConnectionAbort = 3 };

enum class NetworkTransportType : std::int32_t { WiFi = 0, Cell = 1, Both = 3 };

// One TCP event. The library owns the bytes.
struct MsgCallbackData {
  std::uint64_t socketId;
  const std::uint8_t* data;
  std::int32_t size;
  NetworkTransportType transportType;
  NetworkState state;
};
