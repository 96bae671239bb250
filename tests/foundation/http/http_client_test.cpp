/*
 * Drives the HTTP client, the lower web request and the DNS helper against real local servers. A
 * request through CustomHttpClient that fails is tried a second time, by way of the custom name
 * server's address if one is configured, and a reply whose text cannot be decoded is handed to the
 * web request instead. Scripted replies are used up in order, so the number of requests a server
 * has recorded shows which path was taken. Name lookups are cached against the fixture's clock,
 * which tests move by hand.
 */
#include <nlohmann/json.hpp>

#include "foundation/http/custom_http_client.h"
#include "foundation/http/custom_http_request.h"
#include "foundation/http/dns_utils.h"
#include "platform/engine/settings.h"
#include "support/child_process.h"
#include "support/engine_fixture.h"
#include "support/scripted_server.h"

namespace {

using namespace Network;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Fault = ScriptedServer::Fault;

// Holds a plain server for each test and, only where a test starts it, a dnsmasq child process.
class Http : public EngineFixture {
 protected:
  // A name server that knows the names under game.invalid, which the system's resolver does not.
  void StartNameServer() {
    const std::string port = std::to_string(FreePort());
    // Staying in the foreground keeps dnsmasq's output readable here. Names under invalid are
    // answered locally and never forwarded, so an unknown one gets an answer at once.
    nameServer.emplace(std::vector<std::string>{
        "/usr/sbin/dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts",
        "--bind-interfaces", "--listen-address=127.0.0.1", "--port=" + port, "--local=/invalid/",
        "--local-ttl=60", "--host-record=cdn.game.invalid,127.0.0.1",
        "--host-record=other.game.invalid,127.0.0.1",
        "--host-record=both.game.invalid,127.0.0.9,::1"});
    // Queries sent before dnsmasq listens would be lost. A failed assertion leaves only this
    // method, not the test that called it.
    ASSERT_TRUE(nameServer->AwaitOutput("started")) << nameServer->output();
    DnsUtils::SetCustomDnsCli(3, {"127.0.0.1:" + port});
  }

  NetHttpResp Get(const std::string& url, int timeOut = 10) {
    return Await(CustomHttpClient::Get(url, timeOut));
  }

  ScriptedServer server;
  std::optional<ChildProcess> nameServer;
};

TEST_F(Http, RepeatsAFailedPostOnce) {
  server.On("/p", {{.status = 500}, {.body = "\xEF\xBB\xBF好"}});
  const auto response =
      Await(CustomHttpClient::Post(server.Url("/p"), {}, "数据", 5, {{"X-Id", "7"}}));
  EXPECT_EQ(response.respText, "好");
  // Index 1 is the repeat: it must carry the same body and headers as the attempt that got the
  // 500. The byte order mark of its reply is not part of the text.
  auto request = server.requests().at(1);
  EXPECT_EQ(request.body, "数据");
  EXPECT_EQ(request.headers["Content-Type"], "text/plain; charset=utf-8");
  EXPECT_EQ(request.headers["X-Id"], "7");
}

TEST_F(Http, EveryBadExchangeIsAFailureValue) {
  WriteText(folder / "secret", "secret");
  // The redirect to /bad points at itself, so it runs into the redirect limit. The one to a file
  // must fail without the file's content reaching the caller.
  const std::pair<ScriptedServer::Reply, const char*> cases[] = {
      {{.status = 503}, "503"},
      {{.body = "half of it", .fault = Fault::Cut}, "remaining"},
      {{.body = "half of it", .fault = Fault::Stall}, "timed out"},
      {{.status = 302, .location = "/bad"}, "redirects"},
      {{.status = 302, .location = "file://" + (folder / "secret").string()}, "file"},
  };
  for (const auto& [reply, reason] : cases) {
    server.On("/bad", {reply});
    // Only the stalled reply has to run out its time limit, so it gets a short one.
    const NetHttpResp response = Get(server.Url("/bad"), reply.fault == Fault::Stall ? 1 : 10);
    // Cut and stalled replies did deliver "half of it", yet a failure carries no partial text.
    EXPECT_FALSE(response.successed || response.respText);
    EXPECT_THAT(response.errMsg.value_or(""), HasSubstr(reason));
  }
  EXPECT_FALSE(Get(ScriptedServer::DeadUrl()).successed);
  // An address without a scheme throws instead of giving a failure value; the record forms below
  // turn the same mistake into a finished operation.
  EXPECT_THROW(Get("no/scheme"), core::FormatError);

  server.On("/bad", {{.fault = Fault::Endless}});
  // An endless body can only be stopped by its length; the limit is 64 * 1024 * 1024 = 67108864.
  EXPECT_THAT(Await(net::Send({.url = server.Url("/bad")})).error,
              HasSubstr("longer than 67108864"));
}

TEST_F(Http, TheRecordFormsAlwaysComplete) {
  const CustomHttpClient::JsonOperation refused[] = {
      CustomHttpClient::GetRef("no/scheme", 1),
      CustomHttpClient::GetRef(server.Url(), 0),
      CustomHttpClient::PostRef(server.Url(), {}, "", 1, {{"A", "b\r\nInjected: 1"}}),
  };
  for (const auto& operation : refused) {
    // Bad arguments are already settled when the call returns, with no step of the engine. The
    // line break in the header value would otherwise start a header of its own.
    ASSERT_TRUE(operation->isDone());
    EXPECT_EQ(operation->target.at("successed"), false);
  }
  EXPECT_THAT(server.requests(), IsEmpty());

  server.On("/empty", {{}});
  const auto empty = CustomHttpClient::GetRef(server.Url("/empty"), 5);
  StepUntil([&] { return empty->isDone(); });
  // An empty reply is a success with an empty text, not a null one.
  EXPECT_EQ(core::WriteJson(empty->target), R"({"successed":true,"errMsg":null,"respText":""})");
}

TEST_F(Http, ATextThatCannotBeConvertedGoesToTheWebRequestForGood) {
  server.On("/gbk", {{.body = "\xBA\xC3", .contentType = "text/plain; charset=GBK"}});
  EXPECT_EQ(Get(server.Url("/gbk")).respText, "好");

  // 好 is not ASCII, so decoding the first reply fails and the web request asks again. Its 404 is
  // final: two requests, not three.
  server.On("/lie",
            {{.body = "好", .contentType = "text/plain; charset=us-ascii"}, {.status = 404}});
  EXPECT_EQ(Await(CustomHttpClient::Post(server.Url("/lie"), {}, "", 5)).errMsg,
            "error: 404, httpError ProtocolError, HTTP 404");
  ASSERT_EQ(server.requests("/lie").size(), 2u);
  EXPECT_EQ(server.requests("/lie")[1].headers.at("Content-Type"), "application/json");
}

TEST_F(Http, TheSecondAttemptGoesToTheResolvedAddressUnderTheOriginalName) {
  StartNameServer();
  ScriptedServer secure("cdn.game.invalid", appFolder / "trusted.pem");
  secure.On("/v", {{.body = "hello"}});
  const std::string tail = ".game.invalid:" + std::to_string(secure.port()) + "/v";
  // The system's resolver does not know the name, so only the second attempt reaches the server,
  // and there the certificate is not trusted yet.
  EXPECT_THAT(Get("https://cdn" + tail).errMsg.value_or(""), HasSubstr("certificate"));

  engine::Settings::Override("trustedCertificates", "trusted.pem");
  EXPECT_THAT(Get("https://other" + tail).errMsg.value_or(""), HasSubstr("does not match"));
  EXPECT_EQ(Get("https://cdn" + tail).respText, "hello");
  // The two refused handshakes never became requests.
  ASSERT_EQ(secure.requests().size(), 1u);
  EXPECT_THAT(console.infos(), Contains("CheckReplaceUriHost uri:" + secure.Url("/v")));

  // The web request that takes over after the swap says the same.
  secure.On("/lie", {{.body = "好", .contentType = "text/plain; charset=us-ascii"}, {}});
  EXPECT_TRUE(Get("https://cdn.game.invalid:" + std::to_string(secure.port()) + "/lie").successed);
  // One request for /v and two for /lie: the undecodable reply, then the web request that follows
  // it.
  ASSERT_EQ(secure.requests().size(), 3u);
  for (const auto& request : secure.requests()) {
    EXPECT_EQ(request.headers.at("Host"), "cdn.game.invalid:" + std::to_string(secure.port()));
  }
}

TEST_F(Http, TheHostHeaderKeepsAPortOtherThanTheSchemes) {
  server.On("/h", {{.status = 500}, {}});
  EXPECT_TRUE(Get(server.Url("/h")).successed);
  for (const auto& request : server.requests("/h")) {
    EXPECT_EQ(request.headers.at("Host"), "127.0.0.1:" + std::to_string(server.port()));
  }
  // A port is dropped only if it is the default of its own scheme, so 80 stays with https. An IPv6
  // address keeps its brackets.
  const std::pair<const char*, const char*> cases[] = {
      {"http://a.invalid/x", "a.invalid"},
      {"http://a.invalid:80/x", "a.invalid"},
      {"https://a.invalid:443", "a.invalid"},
      {"https://a.invalid:80/", "a.invalid:80"},
      {"http://a.invalid:8080/x?y", "a.invalid:8080"},
      {"http://[::1]:81/", "[::1]:81"},
  };
  for (const auto& [url, authority] : cases) EXPECT_EQ(net::Uri(url).authority(), authority) << url;
}

TEST_F(Http, OnlyTheGamesCallbackOverridesCertificateValidation) {
  ScriptedServer secure("stranger.invalid", folder / "untrusted.pem");
  secure.On("/", {{}});
  EXPECT_THROW(Await(CustomHttpRequest(secure.Url("/")).Send()), net::WebRequestError);
  CustomHttpRequest::validateCertificate = [](core::ByteView der) { return der.size() > 100; };
  CustomHttpRequest accepting(secure.Url("/"));
  // The callback is taken when a request is constructed: replacing it here does not affect
  // accepting, but does affect the request made afterwards.
  CustomHttpRequest::validateCertificate = [](core::ByteView) { return false; };
  EXPECT_NO_THROW(Await(accepting.Send()));
  EXPECT_THROW(Await(CustomHttpRequest(secure.Url("/")).Send()), net::WebRequestError);
}

TEST_F(Http, ResolvesThroughTheChosenServerAndRemembersForTheTimeToLive) {
  // With no custom server set, the lookup finishes at once without a result and without a log
  // line, as the console check below confirms.
  EXPECT_EQ(DnsUtils::GetFirstHostEntry("both.game.invalid").Result(), std::nullopt);
  StartNameServer();
  EXPECT_EQ(Await(DnsUtils::GetFirstHostEntry("both.game.invalid")), "127.0.0.9");
  EXPECT_EQ(Await(DnsUtils::GetFirstHostEntry("none.invalid")), std::nullopt);
  EXPECT_THAT(console.all(), ElementsAre("both.game.invalid GetHostEntry [127.0.0.9,::1]",
                                         "none.invalid GetHostEntry []"));

  // The stopped process keeps its port but answers nothing, so this address can only come from the
  // cache.
  nameServer->Signal(SIGSTOP);
  EXPECT_EQ(Await(DnsUtils::GetFirstHostEntry("both.game.invalid")), "127.0.0.9");
  // One second past the 60 that the name server gives as time to live, so the lookup has to ask
  // again and times out.
  clock.Advance(std::chrono::seconds(61));
  EXPECT_EQ(Await(DnsUtils::GetFirstHostEntry("both.game.invalid")), std::nullopt);
  EXPECT_THAT(console.warnings(), ElementsAre(HasSubstr("Timeout")));
}

TEST_F(Http, AFileAnswers200Or404) {
  // The percent sign and the space go into the URL unescaped and must still find the file.
  WriteText(folder / "100% plain.txt", "\xEF\xBB\xBFtext");
  net::WebRequest present("file://" + (folder / "100% plain.txt").string());
  Await(present.Send());
  EXPECT_EQ(present.text(), "text");
  net::WebRequest missing("file://" + (folder / "missing").string());
  EXPECT_THROW(Await(missing.Send()), net::WebRequestError);
  EXPECT_EQ(missing.responseCode(), 404);
}

TEST_F(Http, QuittingEndsRequestsThatWouldNeverFinish) {
  server.On("/slow", {{.body = "half of it", .fault = Fault::Stall}});
  // The temporary request object is gone after this statement, while its exchange goes on.
  net::WebRequest(server.Url("/slow")).Send().Forget();
  CustomHttpClient::Get(server.Url("/slow"), 3600).Forget();
  // Both requests must have reached the server, or the shutdown would have nothing to end.
  StepUntil([&] { return server.requests().size() == 2; });
  host.Shutdown();
  EXPECT_THAT(console.all(), IsEmpty());
}

}  // namespace
