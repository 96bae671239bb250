/*
 * Checks the account side of the SDK manager: login, logout, certification, exit and payment.
 * Requests go out through the manager and are recorded by the simulated device, while replies are
 * fed in as "name,payload" texts through OnCallback. Most tests then compare three things: what
 * the callbacks heard, what state the manager kept and what was logged.
 */
#include <nlohmann/json.hpp>

#include "bridges/sdk/sdk_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using CertInfo = SDK::NySdkManager::CertInfo;
using Sex = SDK::NySdkManager::CertSex;

// The value certInfo falls back to whenever no usable certification is known.
constexpr CertInfo kNoCertification = {{1900, 1, 1}, Sex::Male};

class Account : public SdkFixture {
 protected:
  // Adds one entry to results for each login answer and counts the certification callbacks, so a
  // test can tell a missing answer from a doubled one.
  bool StartLogin() {
    return sdk.StartLogin([this](bool successed) { results.push_back(successed); },
                          [this] { ++certifications; });
  }

  std::vector<bool> results;
  int certifications = 0;
};

TEST_F(Account, ALoginLastsUntilTheLogout) {
  // Each call must return false for the next to run, so one false result proves that all four
  // refuse before a login.
  EXPECT_FALSE(sdk.Logout() || sdk.DeleteAccount() || sdk.ExitGame({}, {}) || sdk.Pay({}));
  EXPECT_TRUE(StartLogin());
  LogIn();
  EXPECT_THAT(results, ElementsAre(true));
  EXPECT_TRUE(sdk.IsLogged() && sdk.IsSdkLogged());
  EXPECT_EQ(sdk.Account(), "ann");
  EXPECT_EQ(sdk.Token(), kToken);
  EXPECT_EQ(sdk.LoginResult()->at("is_cert"), "0");
  EXPECT_FALSE(sdk.IsCert());
  EXPECT_EQ(sdk.certInfo(), kNoCertification);

  // Refused while logged in, and no second "startLogin()" reaches the device, as the list of calls
  // below shows.
  EXPECT_FALSE(StartLogin());
  EXPECT_TRUE(sdk.DeleteAccount());
  // Even when Java throws, the local login has to be gone, or the game would go on with a token
  // the player wanted to drop.
  device.Fail("logout");
  EXPECT_THROW(sdk.Logout(), java::JavaError);
  EXPECT_FALSE(sdk.IsLogged());
  EXPECT_EQ(sdk.Token(), "");
  EXPECT_THAT(device.calls, ElementsAre("startLogin()", "accountDelete()", "logout()"));
}

TEST_F(Account, TheLogoutMessageResetsBeforeItTells) {
  LogIn(R"("is_cert":"1","sex":0)");
  std::vector<bool> wasLogged;
  // Reads the state from inside the callback, so a reset that came after the call would record
  // true. The second message finds nobody logged in and is still passed on.
  sdk.SetLogoutCallback([&] { wasLogged.push_back(sdk.IsLogged() || sdk.IsCert()); });
  sdk.OnCallback("OnNyLogout,");
  sdk.OnCallback("OnNyLogout,{}");
  EXPECT_THAT(wasLogged, ElementsAre(false, false));
  EXPECT_EQ(sdk.certInfo(), kNoCertification);
}

TEST_F(Account, ReadsTheCertification) {
  // A date is eight characters, read as 4 + 2 + 2: "2001 1+9" gives 2001, 1 and 9. Days are
  // checked against 31 and not against the month, so 30 February passes and 32 doesn't. A wrong
  // length or range discards the sex too, and an unusable birth_date is not replaced by birthDate.
  // "19年月" has eight bytes in UTF-8 but four characters. 4294967297 is 2^32 + 1 and must not wrap
  // to 1; like "man" it reads as Female.
  const std::pair<std::string, CertInfo> cases[] = {
      {R"("sex":"0","birth_date":"19900230")", {{1990, 2, 30}, Sex::Female}},
      {R"("sex":2,"birthDate":"2001 1+9")", {{2001, 1, 9}, Sex{2}}},
      {R"("sex":"1","birth_date":"1990023","birthDate":"20010101")", kNoCertification},
      {R"("sex":1,"birth_date":"1990-1xx")", kNoCertification},
      {R"("sex":1,"birth_date":"19900132")", kNoCertification},
      {R"("sex":1,"birth_date":"19901301")", kNoCertification},
      {R"("sex":1,"birth_date":"19年月")", kNoCertification},
      {R"("sex":"man")", {{1900, 1, 1}, Sex::Female}},
      {R"("sex":4294967297)", {{1900, 1, 1}, Sex::Female}},
  };
  for (const auto& [members, expected] : cases) {
    // Clears the previous case's result, which could otherwise pass for this one's.
    sdk.SetSertInfo({});
    LogIn(R"("is_cert":"1",)" + members);
    EXPECT_EQ(sdk.certInfo(), expected) << members;
  }
  EXPECT_TRUE(sdk.IsCert());
  EXPECT_THAT(console.problems(), IsEmpty());
}

TEST_F(Account, AnUnreadableLoginReplyFailsAndCanBeRetried) {
  // In order: no payload, not an object, no token, is_cert as a number, no sex, a null sex, a date
  // as a number, and a month that is no number.
  for (const std::string payload : {
           "",
           "[1]",
           R"({"account":"a","is_cert":"0"})",
           R"({"account":"a","token":"t","is_cert":1})",
           R"({"account":"a","token":"t","is_cert":"1"})",
           R"({"account":"a","token":"t","is_cert":"1","sex":null})",
           R"({"account":"a","token":"t","is_cert":"1","sex":1,"birth_date":19900101})",
           R"({"account":"a","token":"t","is_cert":"1","sex":0,"birth_date":"1990ab01"})",
       }) {
    SCOPED_TRACE(payload);
    results.clear();
    console.Clear();
    // Succeeds in each round only because the failure before it ended its login attempt.
    ASSERT_TRUE(StartLogin());
    sdk.OnCallback("OnNyLoginSuccess," + payload);
    EXPECT_THAT(results, ElementsAre(false));
    EXPECT_EQ(console.problems().size(), 1);
    EXPECT_FALSE(sdk.IsLogged() || sdk.IsSdkLogged() || sdk.IsCert());
    EXPECT_EQ(sdk.Account() + sdk.Token(), "");
    EXPECT_EQ(sdk.certInfo(), kNoCertification);
  }
}

TEST_F(Account, AFailingResultCallbackIsLoggedAndTheLoginStands) {
  // The exception is caught and logged inside OnCallback, so LogIn returns normally.
  sdk.SetLoginResultCallback([](bool) { throw core::Error("game logic"); });
  LogIn();
  EXPECT_THAT(console.exceptions(), ElementsAre(HasSubstr("game logic")));
  EXPECT_TRUE(sdk.IsSdkLogged());
}

TEST_F(Account, ACertificationReplyCountsWholeOrNotAtAll) {
  StartLogin();
  EXPECT_THROW(sdk.OnCallback(R"(OnNyUserAuth,{"birth_date":"20000101"})"), core::JsonError);
  // The sex is readable and only the date fails. Nothing may be stored until both have been read.
  EXPECT_THROW(sdk.OnCallback(R"(OnNyUserAuth,{"sex":0,"birth_date":"2000xx01"})"),
               core::FormatError);
  EXPECT_FALSE(sdk.IsCert() || sdk.UserAuthInfo());
  EXPECT_EQ(sdk.certInfo(), kNoCertification);

  sdk.OnCallback(R"(OnNyUserAuth,{"sex":0,"birth_date":"20000102"})");
  EXPECT_TRUE(sdk.IsCert() && sdk.UserAuthInfo());
  EXPECT_EQ(sdk.certInfo(), (CertInfo{{2000, 1, 2}, Sex::Female}));
  // Only the complete reply calls the callback; the two broken ones threw before it.
  EXPECT_EQ(certifications, 1);
}

TEST_F(Account, AnExitIsAnsweredOnce) {
  LogIn();
  std::string heard;
  for (const char* first : {"OnNyExitGameCancel,", "OnNyExitGameSuccess,"}) {
    // Accepted in the second round as well, so an answered request leaves the way free for the
    // next.
    EXPECT_TRUE(sdk.ExitGame([&] { heard += "exit "; }, [&] { heard += "stay "; }));
    sdk.OnCallback(first);
    // Late answers: the first one has used up both callbacks, so these add nothing to the text.
    sdk.OnCallback("OnNyExitGameSuccess,");
    sdk.OnCallback("OnNyExitGameCancel,");
  }
  EXPECT_EQ(heard, "stay exit ");
}

using Payment = SdkFixture;

TEST_F(Payment, RepliesAreCheckedAndThenPassedOn) {
  EXPECT_THROW(sdk.OnCallback("OnNyPayCancel,"), core::JsonError);
  std::vector<std::string> heard;
  // Joins the arguments with a semicolon after each, so the text shows both their number and their
  // order: three strings give "o;s;p;".
  const auto record = [&](const auto&... texts) { heard.push_back(((texts + ';') + ...)); };
  sdk.SetPayCallback(record, record, record);
  console.Clear();

  const std::string payload = R"(,{"errMsg":"e","payType":"p","sdkOrderId":"s","cpOrderId":"o"})";
  for (const char* name : {"OnNyPaySuccess", "OnNyPayFail", "OnNyPayCancel"}) {
    sdk.OnCallback(name + payload);
  }
  // Without payType the event is still logged by name, but the callback isn't reached.
  EXPECT_THROW(sdk.OnCallback(R"(OnNyPaySuccess,{"cpOrderId":"o","sdkOrderId":"s"})"),
               core::JsonError);
  EXPECT_THAT(heard, ElementsAre("o;s;p;", "o;s;p;e;", "o;"));
  EXPECT_THAT(console.all(), ElementsAre("[OnNyPaySuccessEvent]", "[OnNyPayFailEvent]",
                                         "[OnNyPayCancel]", "[OnNyPaySuccessEvent]"));
}

}  // namespace
