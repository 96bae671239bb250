/*
 * Checks the native monitor bridge on both of its sides: calls into Java, recorded by the
 * simulated device, and calls into a small echo library loaded with dlopen. The library is bound
 * on demand, so each test decides whether and when it is loaded.
 */
#include "bridges/monitor/native.h"

#include <dlfcn.h>

#include <thread>

#include "bridges/sdk/ny_sdk_manager.h"
#include "foundation/state/engine_state.h"
#include "platform/core/thread_id.h"
#include "platform/runtime/native_library.h"
#include "support/engine_fixture.h"
#include "support/java_side.h"

namespace {

using NativeApp::Native;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

class Monitor : public EngineFixture {
 protected:
  // The system's loader finds a library that is already loaded by its bare name.
  static void InstallLibrary() { ASSERT_NE(dlopen(KEEL_TEST_NETWORKAPI, RTLD_NOW), nullptr); }

  JavaSide device;
};

TEST_F(Monitor, JavaIsCalledOnlyFromTheMainThreadAndWithAnActivity) {
  // Makes the test's own thread count as the main thread.
  EngineState::mainThreadId = core::CurrentThreadId();
  Native::startMonitor();
  // Before the manager is initialised the call does nothing and logs nothing.
  EXPECT_THAT(console.all(), IsEmpty());

  SDK::NySdkManager::instance().Initialize();
  std::thread(Native::startMonitor).join();
  EXPECT_THAT(console.exceptions(), ElementsAre(HasSubstr("不能在非主线程调用此接口")));
  EXPECT_EQ(device.CountOf("startMonitor"), 0);
  Native::startMonitor();
  EXPECT_EQ(device.CountOf("startMonitor"), 1);
}

TEST_F(Monitor, SaysWhatIsMissingAndTriesAgain) {
  // The library isn't loaded yet. The same call succeeds after InstallLibrary, so a failed bind
  // must not be remembered.
  EXPECT_THAT([] { Native::get_rtt(NetworkType::UdpCell); },
              ThrowsMessage<runtime::NativeLibraryError>(HasSubstr("libnetworkapi.so")));
  InstallLibrary();
  // The echo library answers 40 + type, so 41 means that UdpCell arrived as 1.
  EXPECT_EQ(Native::get_rtt(NetworkType::UdpCell), 41);
  EXPECT_EQ(Native::get_rtt_state(NetworkType::TcpWifi), NetworkState::Connecting);
  EXPECT_THAT(Native::clear_log,
              ThrowsMessage<runtime::NativeLibraryError>(HasSubstr("no function clear_log")));
}

TEST_F(Monitor, AFailedBindLeavesTheLibraryAsItFoundIt) {
  void* const installed = dlopen(KEEL_TEST_NETWORKAPI, RTLD_NOW);
  ASSERT_NE(installed, nullptr);
  // The loader counts references. A single handle leaked by a failed bind would keep the library
  // loaded after the dlclose below.
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_THROW(Native::clear_log(), runtime::NativeLibraryError);
  }
  dlclose(installed);
  // RTLD_NOLOAD only asks: it gives null unless the library is still in memory.
  EXPECT_EQ(dlopen(KEEL_TEST_NETWORKAPI, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(Monitor, TheLibraryCallsBackFromItsOwnThreads) {
  InstallLibrary();
  // The callbacks are plain function pointers and can't capture, so their results go into statics.
  static std::string line;
  static MsgCallbackData received;
  static int callingThread;
  Native::register_log([](const char* message, std::int32_t size, NativeLogLevel level) {
    // The text has no end mark at the given size: of "ready, and no end mark" only the first 5
    // bytes belong to the message.
    if (level == NativeLogLevel::Info) line.assign(message, size);
  });
  Native::set_tcp_callback([](MsgCallbackData data) {
    received = data;
    callingThread = core::CurrentThreadId();
  });

  EXPECT_EQ(Native::native_init(4, 3), 4);
  // No waiting is needed, as the library joins its thread before it returns.
  EXPECT_EQ(line, "ready");
  const std::uint8_t bytes[] = {1, 2};
  EXPECT_EQ(Native::send_tcp_msg(bytes, 2, 3), 2);
  // The socket has its top bit set, which would show a signed or narrowed field. The pointer must
  // be the sender's own, so the bytes are not copied on the way.
  EXPECT_THAT(received, testing::FieldsAre(0x8000'0000'0000'0001, &bytes[0], 2,
                                           NetworkTransportType::Both, NetworkState::Closed));
  EXPECT_NE(callingThread, core::CurrentThreadId());
}

}  // namespace
