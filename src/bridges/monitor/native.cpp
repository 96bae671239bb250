/*
 * Forwards the monitor's calls along two separate routes. The start and stop methods go through
 * CallActivity to the Java activity and return nothing, so a caller cannot tell that a call was
 * dropped. The others go through Bound to a function of the native library, pass its result back,
 * and let a failed binding reach the caller.
 */
#include "bridges/monitor/native.h"

#include "bridges/sdk/ny_sdk_manager.h"
#include "foundation/state/engine_state.h"
#include "platform/core/thread_id.h"
#include "platform/engine/console.h"
#include "platform/runtime/native_library.h"

namespace NativeApp {
namespace {

constexpr const char* dllName = "networkapi";

template <class... Args>
void CallActivity(std::string_view method, const Args&... args) {
  // The thread is checked before the manager is touched, because NySdkManager belongs to the main
  // thread. The exception goes no further than Guarded.
  engine::Guarded([&] {
    if (core::CurrentThreadId() != EngineState::mainThreadId) {
      throw core::InvalidOperationError("不能在非主线程调用此接口");
    }
    const java::Object& activity = SDK::NySdkManager::instance().main();
    if (activity) activity.Call(method, args...);
  });
}

// The library's function that `Wrapper` stands for. A failed attempt is made again the next time.
template <auto Wrapper>
decltype(Wrapper) Bound(const char* name) {
  using Signature = std::remove_pointer_t<decltype(Wrapper)>;
  // Each Wrapper has its own copy of this static, and the language lets only one thread at a time
  // initialise it. The signature comes from the wrapper's declaration, so changing a parameter
  // there also changes how the library is called.
  static Signature* const function = runtime::FindNativeFunction<Signature>(dllName, name);
  return function;
}

}  // namespace

void Native::startMonitor() { CallActivity("startMonitor"); }

void Native::stopMonitor() { CallActivity("stopMonitor"); }

void Native::startRttCheck(const std::string& host, std::int16_t port) {
  CallActivity("startRttCheck", host, port);
}

void Native::stopRttCheck() { CallActivity("stopRttCheck"); }

void Native::startTcp(const std::string& url, std::uint16_t port,
                      NetworkTransportType transportType) {
  // Port 50000 leaves here as -15536; the Java side gets it back by masking with 0xFFFF. The enum
  // travels as its plain number, so Both is sent as 3.
  CallActivity("startTcp", url, static_cast<std::int16_t>(port),
               static_cast<std::int32_t>(transportType));
}

void Native::stopTcp(NetworkTransportType transportType, std::int64_t socketId) {
  CallActivity("stopTcp", static_cast<std::int32_t>(transportType), socketId);
}

void Native::register_log(Log logger) { Bound<register_log>("register_log")(logger); }

void Native::clear_log() { Bound<clear_log>("clear_log")(); }

std::int32_t Native::native_init(std::int32_t workerCount, std::int32_t logLevel) {
  return Bound<native_init>("native_init")(workerCount, logLevel);
}

std::int32_t Native::get_rtt(NetworkType type) { return Bound<get_rtt>("get_rtt")(type); }

NetworkState Native::get_rtt_state(NetworkType type) {
  return Bound<get_rtt_state>("get_rtt_state")(type);
}

void Native::set_tcp_callback(MsgCallback callback) {
  Bound<set_tcp_callback>("set_tcp_callback")(callback);
}

std::int32_t Native::send_tcp_msg(const std::uint8_t* bytes, std::int32_t size,
                                  std::int32_t transport_type) {
  return Bound<send_tcp_msg>("send_tcp_msg")(bytes, size, transport_type);
}

}  // namespace NativeApp
