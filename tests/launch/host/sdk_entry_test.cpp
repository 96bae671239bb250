#include <thread>

#include "bridges/sdk/ny_sdk_manager.h"
#include "launch/host/game_engine.h"
#include "platform/core/thread_id.h"
#include "platform/engine/messages.h"
#include "support/engine_fixture.h"
#include "support/java_side.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class SdkEntry : public EngineFixture {
 protected:
  JavaSide device;
};

TEST_F(SdkEntry, TheSdkIsInitialisedOnceItHasSucceeded) {
  device.Fail("InitSDK");
  EXPECT_THROW(GameEngine::StartUp(), java::JavaError);
  EXPECT_FALSE(GameEngine::sdkInitialized());

  device.Answer("InitSDK", {});
  GameEngine::StartUp();
  GameEngine::StartUp();
  EXPECT_TRUE(GameEngine::sdkInitialized());
  EXPECT_EQ(device.CountOf("InitSDK"), 2);
}

TEST_F(SdkEntry, ALoginFromAnotherThreadArrivesOnTheMainOneAndLeavesNoTokenInTheLog) {
  GameEngine::StartUp();
  int resultThread = 0;
  SDK::NySdkManager::instance().StartLogin(
      [&](bool successed) { resultThread = successed ? core::CurrentThreadId() : -1; }, nullptr);
  std::thread([] {
    for (const char* text :
         {R"(OnNyLoginSuccess,{"token":"SECRET",)", "OnNyPayCancel,{}",
          R"(OnNyLoginSuccess,{"account":"a","token":"SECRET","is_cert":"0"})", "Echo,SECRET"}) {
      engine::PostMessage("GameEngine", "OnNySDKCallback", text);
    }
  }).join();
  EXPECT_EQ(resultThread, 0);
  Step();

  EXPECT_EQ(resultThread, core::CurrentThreadId());
  EXPECT_THAT(ReadText(dataFolder / "Logs/log-20310203-040506.txt"),
              AllOf(HasSubstr(R"({"token":"***",)"), HasSubstr("cpOrderId"), HasSubstr("Echo,***"),
                    Not(HasSubstr("SECRET"))));
}

}  // namespace
