/*
 * Checks the redemption of gift codes through the SDK, over HTTP and with a simulated answer. All
 * three report to onRedeemResult, and the fixture records each answer as one short text. The SDK
 * path allows one request at a time, so a test has to answer a request before it can make the
 * next. Several tests also make sure that neither code nor token shows in the log.
 */
#include "bridges/sdk/sdk_fixture.h"
#include "platform/engine/time.h"
#include "support/scripted_server.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

class Redemption : public SdkFixture {
 protected:
  using Status = Manager::ExRedeemStatus;

  // Records "<who><status> <message>".
  Manager::RedeemCallback Listener(const std::string& who = "") {
    // The name is copied into the closure, since the manager keeps the listener long after this
    // call.
    return [this, who](Status status, const std::string& message) {
      heard.push_back(who + std::to_string(static_cast<int>(status)) + ' ' + message);
    };
  }

  bool Redeem(const std::string& who) {
    return sdk.RedeemRedemptionCode("GIFT-42", "url", "ext", Listener(who));
  }

  void Answer(const std::string& payload = R"({"status":0,"msg":"ok"})") {
    sdk.OnCallback("OnNyExchangeGamePropSuccess," + payload);
  }

  std::vector<std::string> heard;
};

TEST_F(Redemption, OneRequestAtATimeWhoseCallbackListensUntilTheNext) {
  EXPECT_TRUE(Redeem("a"));
  // A refused request must not register its listener either: "refused" is absent from what was
  // heard.
  EXPECT_FALSE(Redeem("refused"));
  Answer();
  EXPECT_FALSE(sdk.isRedeeming());
  // The request is over, but a goes on listening until b takes its place, hence the second "a0
  // ok".
  Answer();
  EXPECT_TRUE(Redeem("b"));
  Answer();
  EXPECT_THAT(heard, ElementsAre("a0 ok", "a0 ok", "b0 ok"));
  EXPECT_EQ(device.CountOf("exchangeGameProp"), 2);
}

TEST_F(Redemption, AResetEndsTheRequestAndDropsEveryListener) {
  // Added directly and not through a request, and the reset drops it all the same.
  sdk.onRedeemResult += Listener("direct");
  Redeem("a");
  sdk.ResetExchangeGameProp();
  EXPECT_FALSE(sdk.isRedeeming());
  Answer();
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Redemption, EveryAnswerEndsTheRequest) {
  // The last number counts logged parse errors. An unknown status such as 9 is passed on as it is,
  // and a missing one becomes 7 with a fixed text. Unreadable members give 7 with an empty text.
  // 4294967296 is 2^32 and would wrap to 0, the status of a success.
  const std::tuple<std::string, std::string, int> cases[] = {
      {R"({"status":9,"msg":"m"})", "9 m", 0},
      {R"({"msg":"m"})", "7 服务器内部错误 NoStatus", 0},
      {R"({"status":0})", "7 ", 1},
      {R"({"status":"0","msg":"m"})", "7 ", 1},
      {R"({"status":4294967296,"msg":"m"})", "7 ", 1},
      {"", "7 ", 1},
  };
  for (const auto& [payload, expected, errors] : cases) {
    heard.clear();
    console.Clear();
    // Accepted only if the answer before it, however broken, has ended its request.
    ASSERT_TRUE(Redeem(""));
    Answer(payload);
    EXPECT_THAT(heard, ElementsAre(expected)) << payload;
    EXPECT_THAT(console.errors(), Contains(StartsWith("兑换结果解析失败 ")).Times(errors))
        << payload;
  }
}

TEST_F(Redemption, AFailingListenerMakesTheAnswerComeAgainAsFailed) {
  Redeem("");
  // The recording listener comes first and hears "0 ok". The exception then makes the manager
  // announce 7 to the listeners, and the caller of OnCallback still sees an exception.
  sdk.onRedeemResult += [](Status, const std::string&) { throw core::Error("game logic"); };
  EXPECT_THROW(Answer(), core::Error);
  EXPECT_THAT(heard, ElementsAre("0 ok", "7 "));
}

TEST_F(Redemption, AJavaFailureLeavesNoRequestInFlight) {
  device.Fail("exchangeGameProp");
  EXPECT_FALSE(Redeem("failed"));
  EXPECT_THAT(console.errors(), ElementsAre(HasSubstr("exchangeGameProp failed")));
  EXPECT_FALSE(sdk.isRedeeming());
  // An answer after the failed call reaches nobody, so the listener was taken off again.
  Answer();
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Redemption, TheShortFormsSendOnlyThePlayerAsExtraText) {
  sdk.RedeemRedemptionCode({.key_code = "C", .redeem_url = "u"}, nullptr);
  // From the first text only player_id survives; the other three are sent unchanged, two of them
  // with a warning.
  for (const char* ext : {R"({"player_id":"p","key_code":"no","redeem_url":"u"})", "", "plain",
                          R"({"player_id":1})"}) {
    // Ends the request before, without which the next one would be refused.
    Answer();
    sdk.RedeemRedemptionCode("C", ext, nullptr);
  }
  EXPECT_THAT(device.calls, ElementsAre(R"(exchangeGameProp("C", "u", "{"player_id":""}"))",
                                        R"(exchangeGameProp("C", "u", "{"player_id":"p"}"))",
                                        R"(exchangeGameProp("C", "", ""))",
                                        R"(exchangeGameProp("C", "", "plain"))",
                                        R"(exchangeGameProp("C", "", "{"player_id":1}"))"));
  EXPECT_THAT(console.warnings(),
              Contains(StartsWith("RedeemRedemptionCode parse ext failed: ")).Times(2));
}

TEST_F(Redemption, TheListenersSeeTheCodeButTheLogDoesNot) {
  Redeem("");
  Answer(R"({"status":1,"msg":"GIFT-42 is used"})");
  // Cut off in the middle of the code. It can't be parsed and so doesn't reach the listener, but
  // the logged text still has to be masked.
  Answer(R"({"msg":"GIFT-42)");
  EXPECT_THAT(heard, ElementsAre("1 GIFT-42 is used"));
  EXPECT_THAT(console.all(), Contains("开始调用SDK兑换码 ***: ext"));
  EXPECT_THAT(console.all(), Each(Not(HasSubstr("GIFT"))));
}

TEST_F(Redemption, AShortCodeIsMaskedOnlyWhereItIsAWholeValue) {
  sdk.RedeemRedemptionCode("1", "url", "ext", Listener());
  Answer(R"({"status":1,"msg":"1"})");
  // Masking a single character everywhere would ruin the log. Only the string "1" as a whole value
  // is replaced, while "1001", the number 1 and the words around "1" stay.
  sdk.OnCallback(R"(E,{"errCode":"1001","id":"1","n":1,"text":"code 1 of 10"})");
  EXPECT_THAT(heard, ElementsAre("1 1"));
  EXPECT_THAT(
      console.all(),
      ElementsAre("开始调用SDK兑换码 ***: ext",
                  R"([OnNyExchangeGamePropSuccess] {"status":1,"msg":"***"})",
                  R"(原始兑换结果 {"status":1,"msg":"***"})",
                  EndsWith(R"(E,{"errCode":"1001","id":"***","n":1,"text":"code 1 of 10"})")));
}

TEST_F(Redemption, OverHttpSendsTheTokenAndAlwaysAnswers) {
  // Each case holds the reply, the recorded answer and the number of logged parse errors. The
  // result lies inside "data". An empty body or status 500 counts as a busy server without a parse
  // error, while a nonzero code or a body that isn't JSON logs one.
  const std::tuple<ScriptedServer::Reply, std::string, int> cases[] = {
      {{.body = R"({"code":0,"data":{"status":0,"msg":"GIFT-42 ok"}})"}, "0 GIFT-42 ok", 0},
      {{.body = ""}, "7 服务器繁忙", 0},
      {{.status = 500, .body = "down"}, "7 服务器繁忙", 0},
      {{.body = R"({"code":3,"msg":"no GIFT-42"})"}, "7 服务器繁忙", 1},
      {{.body = "<html>GIFT-42"}, "7 服务器繁忙", 1},
  };
  ScriptedServer server;
  LogIn();
  sdk.onRedeemResult += Listener();
  for (const auto& [reply, expected, errors] : cases) {
    SCOPED_TRACE(reply.body);
    heard.clear();
    console.Clear();
    server.On("/redeem/exchange", {reply});
    Await(sdk.HttpPostRedeemSync(server.Url(), "GIFT-42", std::nullopt, "{}"));
    EXPECT_THAT(heard, ElementsAre(expected));
    EXPECT_THAT(console.errors(),
                Contains(StartsWith("HttpPostRedeemSync 解析失败")).Times(errors));
    EXPECT_THAT(console.all(), Each(Not(testing::AnyOf(HasSubstr("GIFT"), HasSubstr(kToken)))));
  }
  // The first request, which passed no redeem_url; it is sent as null and not left out.
  const ScriptedServer::Request request = server.requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body,
            R"({"token":"s3cr3t/T0K3N","data":"GIFT-42","redeem_url":null,"ext":"{}"})");

  Await(sdk.HttpPostRedeemSync("no address", "GIFT-42", "", ""));
  // One entry is left from the last case of the loop, and the unusable address adds the second.
  EXPECT_EQ(heard.size(), 2);
  EXPECT_THAT(console.errors(), Contains(StartsWith("HttpPostRedeemSync 失败 : ")));
}

TEST_F(Redemption, TheSimulatedAnswerComesAfterItsDelayInGameTime) {
  sdk.onRedeemResult += Listener();
  Await(sdk.AsyncEditorDebug("", ""));
  Manager::DebugRedeemStatus = Status::Expired;
  // At half speed a delay in game time lasts twice as long in real time. The answer has to fall
  // between 1900 and 2100 ms of stepping.
  engine::Time::setTimeScale(0.5F);
  // Not awaited, so that the test can move the clock itself and look before and after the answer.
  sdk.AsyncEditorDebug("", "").Forget();
  StepFor(1900ms);
  EXPECT_EQ(heard.size(), 1);
  StepFor(200ms);
  EXPECT_THAT(heard, ElementsAre("0 测试数据 : 成功, SDK返回兑换成功",
                                 "3 测试数据 : 失败, SDK返回兑换失败"));
}

}  // namespace
