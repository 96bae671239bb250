/*
 * Checks how the SDK manager handles "name,payload" messages: splitting, dispatch to handlers,
 * storing of share messages until the game is entered, and masking of secrets in the log. The
 * tests send raw texts through OnCallback and compare what the handlers received with the exact
 * lines on the console.
 */
#include <nlohmann/json.hpp>

#include "bridges/sdk/sdk_fixture.h"

namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

using SdkMessages = SdkFixture;

TEST_F(SdkMessages, OnlyTheFirstCommaSplits) {
  std::vector<std::string> payloads;
  // The empty name is a name like any other, and ",7" must reach it.
  for (const char* name : {"Event", ""}) {
    sdk.RegisterEventCallback(
        name, [&](const core::Json& param) { payloads.push_back(core::WriteJson(param)); });
  }
  // "Event," carries no payload and arrives as null. "event,1" finds no handler, since names are
  // case-sensitive. A text without a comma and one with broken JSON are logged as errors and don't
  // throw.
  for (const char* text :
       {R"(Event,{"a":"1,2","b":3})", "Event,", ",7", "event,1", "Event", "Event,{oops"}) {
    sdk.OnCallback(text);
  }
  EXPECT_THAT(payloads, ElementsAre(R"({"a":"1,2","b":3})", "null", "7"));
  EXPECT_THAT(console.infos(),
              ElementsAre("NySdkManager OnCallback 未注册处理 eventName:event param:event,1"));
  EXPECT_THAT(console.errors(),
              ElementsAre("NySdkManager OnCallback param:Event 格式错误",
                          AllOf(StartsWith("NySdkManager OnCallback parse json faild! Exception:"),
                                EndsWith(" param:Event,{oops"))));
}

TEST_F(SdkMessages, AHandlerMayReplaceOrRemoveItself) {
  std::string heard;
  // The 100 characters are too long to be stored inside the string object, so they lie on the
  // heap. If replacing the handler destroyed the one that is running, reading first afterwards
  // would touch freed memory.
  sdk.RegisterEventCallback("Event", [&, first = std::string(100, 'a')](const core::Json&) {
    sdk.RegisterEventCallback("Event", [&, second = std::string(100, 'b')](const core::Json&) {
      sdk.UnRegisterEventCallback("Event");
      heard += second.front();
    });
    heard += first.front();
  });
  // The first message runs a, which installs b; the second runs b, which removes itself; the third
  // finds no handler.
  for (int i = 0; i < 3; ++i) sdk.OnCallback("Event,");
  EXPECT_EQ(heard, "ab");
}

TEST_F(SdkMessages, TheLastShareMessageWaitsForTheGameToBeEntered) {
  sdk.OnCallback("OnShareExtraInfoCallBack,1");
  // Only the latest message is kept, so 1 is replaced and never delivered.
  sdk.OnCallback("OnShareExtraInfoCallBack,2");
  EXPECT_THAT(console.infos(), Each(StartsWith("NySdkManager OnCallback 缓存处理 eventName:")));
  std::vector<int> shared;
  sdk.RegisterEventCallback("OnShareExtraInfoCallBack",
                            [&](const core::Json& param) { shared.push_back(param); });
  // Refused before a login. The stored message must survive this, and registering a handler
  // doesn't deliver it either.
  EXPECT_FALSE(sdk.EnterGame());
  EXPECT_THAT(shared, IsEmpty());

  LogIn();
  EXPECT_TRUE(sdk.EnterGame("server", "role"));
  // A second entry succeeds but has nothing left to deliver.
  EXPECT_TRUE(sdk.EnterGame());
  EXPECT_THAT(shared, ElementsAre(2));
}

TEST_F(SdkMessages, AShareHandlerMayEnterTheGameAgain) {
  sdk.OnCallback("OnShareExtraInfoCallBack,1");
  LogIn();
  int heard = 0;
  sdk.RegisterEventCallback("OnShareExtraInfoCallBack", [&](const core::Json&) {
    // Bounded, so that a replay that never ends fails instead of overflowing the stack.
    if (++heard < 3) {
      // The stored message has to be taken out before its handler runs, or this call would deliver
      // it again.
      EXPECT_TRUE(sdk.EnterGame());
    }
  });
  EXPECT_TRUE(sdk.EnterGame());
  EXPECT_EQ(heard, 1);

  // A replay that finds no handler keeps nothing either.
  sdk.UnRegisterEventCallback("OnShareExtraInfoCallBack");
  sdk.OnCallback("OnShareExtraInfoCallBack,2");
  // Uses up message 2 without a handler. Had it been kept, the last EnterGame would raise heard to
  // 2.
  sdk.EnterGame();
  sdk.RegisterEventCallback("OnShareExtraInfoCallBack", [&](const core::Json&) { ++heard; });
  sdk.EnterGame();
  EXPECT_EQ(heard, 1);
}

// Registering a calls it at once, giving "a"; passing false suppresses that call. Registering a
// again moves it behind b, so the first Initialize adds "ba". With b removed the second adds "a",
// which makes "abaa".
TEST_F(SdkMessages, SubscribersHearEachInitialisationOnceInTheirLatestOrder) {
  std::string heard;
  const core::Action<> a = [&] { heard += 'a'; };
  const core::Action<> b = [&] { heard += 'b'; };
  Manager::RegisterToOnMgrInit(a);
  Manager::RegisterToOnMgrInit(b, false);
  Manager::RegisterToOnMgrInit(a, false);
  EXPECT_EQ(heard, "a");
  sdk.Initialize();
  Manager::UnRegisterToOnMgrInit(b);
  sdk.Initialize();
  EXPECT_EQ(heard, "abaa");
}

TEST_F(SdkMessages, WithoutAnActivityThereIsNothingToWaitFor) {
  device.Answer("IsSdkInitialized", false);
  EXPECT_FALSE(sdk.IsSdkInitialized());
  // From here on the answer is true without asking Java, so a caller polling for the SDK doesn't
  // wait forever. Calls that need a value from Java still throw.
  device.RemoveActivity();
  sdk.Initialize();
  EXPECT_TRUE(sdk.IsSdkInitialized());
  EXPECT_THAT(console.problems(), ElementsAre("没有取到MainActivity"));
  EXPECT_THAT(device.calls, ElementsAre("IsSdkInitialized()"));
  EXPECT_THROW((void)sdk.GetDeviceId(), java::JavaError);
}

TEST_F(SdkMessages, NoLineHoldsATokenHoweverBrokenItsMessage) {
  // Many of these aren't valid JSON: the comma is missing, the text is cut off, or quotes are
  // escaped, single or absent. Masking therefore can't depend on a successful parse.
  for (const char* text : {
           R"(OnNyLoginSuccess{"token":"SECRET"})",
           R"(OnNyLoginSuccess{"token":"SECRET","account":"ann"})",
           R"(OnNyLoginSuccess,{"token":"SECRET")",
           R"(OnNyLoginSuccess,{"token":"SECRET)",
           R"(OnNyLoginSuccess,{"token" "SECRET"})",
           R"(OnNyLoginSuccess,{"token" : "a\",b}SECRET",})",
           R"(OnNyLoginSuccess,{"token":["a","SECRET"],})",
           R"(OnNyLoginSuccess,{token=SECRET, account=ann})",
           R"(OnNyLoginSuccess,{'token':'SECRET'})",
           R"(OnNyLoginSuccess,[{"token":"SECRET"}])",
           R"(OnNyLoginSuccess,"{\"token\":\"a\\\"SECRET\"}")",
           R"(OnNyLoginSuccess,{"token":"SECRET","account":1})",
           R"(Unknown,{"accessToken":"SECRET","key_code":"SECRET"})",
           R"(OnShareExtraInfoCallBack,{"url":"game://a?token=SECRET&b=1"})",
       }) {
    console.Clear();
    sdk.OnCallback(text);
    // One matcher in the list also demands exactly one line for each message, so silence doesn't
    // count as masking.
    EXPECT_THAT(console.all(), ElementsAre(Not(HasSubstr("SECRET")))) << text;
  }
}

TEST_F(SdkMessages, AKnownTokenIsMaskedUnderAnyNameAndTheRestStays) {
  LogIn();
  // The token has to stay known after the logout, since later messages may still quote it.
  sdk.Logout();
  // The token is found inside a longer text and under the name "id", also where JSON spells its
  // slash as "\/". The number 5 and the ordinary words stay readable.
  sdk.OnCallback(R"(E,{"token":"x","code":5,"msg":"bad token s3cr3t\/T0K3N","id":"s3cr3t/T0K3N"})");
  EXPECT_THAT(
      console.all(),
      ElementsAre(EndsWith(R"(E,{"token":"***","code":5,"msg":"bad token ***","id":"***"})")));
}

TEST_F(SdkMessages, OnlyTheMembersThatCarrySecretsAreMasked) {
  // A name that merely contains "code" isn't enough: errCode, countryCode and code keep their
  // values, key_code doesn't.
  sdk.OnCallback(
      R"(E,{"errCode":"E42","countryCode":"CN","code":"7","key_code":"GIFT","accessToken":"a"})");
  EXPECT_THAT(console.all(),
              ElementsAre(EndsWith(R"(E,{"errCode":"E42","countryCode":"CN","code":"7",)"
                                   R"("key_code":"***","accessToken":"***"})")));
}

TEST_F(SdkMessages, HostileTextsLeaveNobodyLoggedIn) {
  // Nesting deep enough to exhaust a recursive parser, bytes that aren't UTF-8, a zero byte kept
  // by the explicit length of 5, a number beyond the range of double, loose token fragments, and
  // members of the wrong type.
  const std::string payloads[] = {
      std::string(100'000, '[') + std::string(100'000, ']'),
      "{\"account\":\"\xFF\xFE\",\"token\":\"t\",\"is_cert\":\"0\"}",
      std::string("{}\0{}", 5),
      "1e999",
      "token\\",
      "token:\"",
      R"({"account":{},"token":[],"is_cert":null,"sex":null,"msg":1,"cpOrderId":2})",
  };
  for (const std::string name :
       {"OnNyLoginSuccess", "OnNyUserAuth", "OnNyPaySuccess", "OnNyExchangeGamePropSuccess"}) {
    for (const std::string& payload : payloads) {
      console.Clear();
      // Some replies log their failure and others throw it to the caller. The guard keeps the loop
      // going, and either way exactly one problem must be on the console.
      engine::Guarded([&] { sdk.OnCallback(name + ',' + payload); });
      EXPECT_EQ(console.problems().size(), 1) << name << payload.substr(0, 50);
      EXPECT_FALSE(sdk.IsLogged() || sdk.IsCert());
    }
  }
}

}  // namespace
