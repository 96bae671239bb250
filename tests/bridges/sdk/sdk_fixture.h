#pragma once

#include "bridges/sdk/ny_sdk_manager.h"
#include "support/engine_fixture.h"
#include "support/java_side.h"

// An initialised manager on a device that has made no call yet.
class SdkFixture : public EngineFixture {
 protected:
  using Manager = SDK::NySdkManager;

  static constexpr const char* kToken = "s3cr3t/T0K3N";

  SdkFixture() {
    sdk.Initialize();
    device.calls.clear();
  }

  // `members` follow those of the account and the token.
  void LogIn(const std::string& members = R"("is_cert":"0")") {
    sdk.OnCallback(R"(OnNyLoginSuccess,{"account":"ann","token":")" + std::string(kToken) + "\"," +
                   members + "}");
  }

  JavaSide device;
  Manager& sdk = Manager::instance();
};
