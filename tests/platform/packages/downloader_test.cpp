#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "launch/packages/game_query_services.h"
#include "launch/packages/remote_services.h"
#include "platform/core/format.h"
#include "support/full_disk.h"
#include "support/package_fixture.h"

namespace {

using namespace std::chrono_literals;
using packages::Downloader;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using Fault = ScriptedServer::Fault;

// The Content-Range of the rest of a body that was cut in half, in this unit, with this total or
// the body's size, and beginning so many bytes later.
std::string Range(const std::string& body, const char* unit, const std::string& total,
                  std::size_t later = 0) {
  return core::Format("{0} {1}-{2}/{3}", unit, body.size() / 2 + later, body.size() - 1,
                      total.empty() ? std::to_string(body.size()) : total);
}

struct Downloads : PackageFixture {
  // Assets "0", "1" and so on, of a size that takes several reads.
  void Prepare(int count, std::map<std::string, std::vector<std::string>> tags = {}) {
    TestRelease release{.version = "1", .tags = std::move(tags)};
    for (int i = 0; i < count; ++i) release.assets[std::to_string(i)] = content;
    Prepare(release);
  }

  void Prepare(const TestRelease& release) {
    const PublishedFiles published = publisher.Publish(release, site);
    files = published.bundles;
    manifestFile = published.manifestFile;
    Restart();
    ASSERT_EQ(UpdateManifest(), "");
    server.ForgetRequests();
  }

  // Makes the package begin anew with the manifest that Prepare fetched, and these hosts.
  void UseHosts(const std::string& main, const std::string& fallback) {
    WriteText(ownFolder / "active.manifest", ReadText(site / manifestFile));
    packages::PackageManager::DestroyPackage(kPackage);
    package = packages::PackageManager::CreatePackage(kPackage);
    Finish(package->Initialize(
        {.builtinQuery = std::make_shared<GameQueryServices>(),
         .remote = std::make_shared<Initializer::RemoteServices>(main, fallback)}));
  }

  // From now on, notes when each request arrives.
  void RecordAsked() {
    server.Intercept([&](const auto& request, auto&) {
      const std::lock_guard lock(askedMutex);
      asked.emplace_back(request.path, std::chrono::steady_clock::now());
    });
  }

  // When the file of this asset was asked for the nth time, counted from 0.
  std::chrono::steady_clock::time_point AskedAt(const std::string& location, int nth = 0) {
    const std::lock_guard lock(askedMutex);
    for (const auto& [path, at] : asked) {
      if (path.ends_with(files[location]) && nth-- == 0) return at;
    }
    ADD_FAILURE() << location << " was not asked for " << nth + 1 << " times";
    return {};
  }

  // The assets whose files were asked for the rest of them.
  std::set<std::string> Resumed() const {
    std::set<std::string> resumed;
    for (const auto& [location, file] : files) {
      for (const auto& request : server.requests(file)) {
        if (request.headers.contains("Range")) resumed.insert(location);
      }
    }
    return resumed;
  }

  // Of each asset; a test may change it before Prepare.
  std::string content = std::string(40'000, 'x');
  std::map<std::string, std::string> files;
  std::string manifestFile;
  std::mutex askedMutex;
  std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> asked;
};

TEST_F(Downloads, TakeTheBundlesWithAnyOfTheTags) {
  Prepare(4, {{"1", {"Music"}}, {"2", {"Maps", "Music"}}, {"3", {}}});
  const auto count = [&](const std::vector<std::string>& tags) {
    return package->CreateDownloader(tags, {})->totalCount();
  };
  EXPECT_EQ(count({"Core"}), 1);
  EXPECT_EQ(count({"Maps", "Music"}), 2);
  EXPECT_EQ(count({}), 0);
  EXPECT_EQ(package->CreateDownloader({})->totalCount(), 4);

  Finish(package->CreateDownloader({"Music"}, {}));
  EXPECT_EQ(CachedFiles(), (Names{files["1"], files["2"]}));
}

TEST_F(Downloads, ReportEachStartOnceAndProgressThatNeverGoesBack) {
  Prepare(40);
  const std::string bundle = ReadText(site / files["0"]);
  server.On(files["0"], {{.body = bundle, .fault = Fault::Corrupt}, {.body = bundle}});
  std::map<std::string, std::int64_t> started;
  const auto subscription = Downloader::onStartDownload.Subscribe(
      [&](const std::string& file, std::int64_t size) { started[file] += size; });

  const auto downloader = package->CreateDownloader({});
  std::pair<int, std::int64_t> reached;
  downloader->onProgress = [&](int totalCount, int count, std::int64_t total, std::int64_t bytes) {
    EXPECT_EQ(std::pair(totalCount, total), std::pair(40, downloader->totalBytes()));
    EXPECT_TRUE(count >= reached.first && bytes >= reached.second);
    reached = {count, bytes};
  };
  EXPECT_TRUE(Finish(downloader)->succeeded());
  EXPECT_EQ(reached, std::pair(40, downloader->totalBytes()));
  EXPECT_THAT(started, SizeIs(40));
  EXPECT_EQ(started[files["0"]], std::ssize(bundle));
}

TEST_F(Downloads, NeverCacheWhatAHostileHostSends) {
  Prepare(2);
  const std::string bundle = ReadText(site / files["0"]);
  const std::vector<std::pair<ScriptedServer::Reply, std::string>> cases = {
      {{.body = bundle, .fault = Fault::Corrupt}, "SHA-256"},
      {{.body = ReadText(site / files["1"])}, "SHA-256"},
      {{.body = "<html>"}, "has 6 of its"},
      {{.body = bundle + "x"}, "longer than"},
      {{.fault = Fault::Endless}, "longer than"},
      {{.status = 500, .fault = Fault::Endless}, "HTTP 500"},
      {{.body = bundle, .fault = Fault::Cut}, "remaining"},
      {{.body = bundle, .fault = Fault::Stall}, "stopped sending"},
  };
  for (const auto& [reply, reason] : cases) {
    server.On(files["0"], {reply});
    const auto downloader = package->CreateDownloader(
        {.retries = 0, .timeout = reply.fault == Fault::Stall ? 100ms : kTimeout});
    std::vector<std::string> failed;
    downloader->onError = [&](const std::string& file, const std::string&) {
      failed.push_back(file);
    };
    EXPECT_THAT(Finish(downloader)->error(), HasSubstr(reason));
    EXPECT_THAT(failed, ElementsAre(files["0"]));
    Names cached = CachedFiles();
    cached.erase(files["1"]);
    EXPECT_THAT(cached, IsEmpty());
  }
}

TEST_F(Downloads, OutlastTheirTimeOutWhileBytesArrive) {
  Prepare(1);
  server.On(files["0"], {{.body = ReadText(site / files["0"]), .fault = Fault::Trickle}});
  EXPECT_EQ(Finish(package->CreateDownloader({.retries = 0, .timeout = 1s}))->error(), "");
}

// The time-out is a window over which the bytes must average a floor: a slow line that moves gets
// through, also when it takes several windows, and a host that trickles fails each attempt in
// about one window, although its bytes come more often than the time-out, also when its first
// window brought plenty: that first attempt moved the file on and is not charged, but each that
// trickles is. A retry asks for the rest, which trickles from its first byte on, so each window is
// longer than the second between two bytes of the trickle.
TEST_F(Downloads, TreatATrickleAsAStallButLetASlowLineFinish) {
  Prepare(1);
  const std::string bundle = ReadText(site / files["0"]);
  const struct {
    ScriptedServer::Reply reply;
    std::chrono::milliseconds timeout;
    const char* reason;
    std::size_t requests;
  } cases[] = {
      {{.body = bundle, .bytesPerSecond = 1}, 1500ms, "less than 1024 bytes a second", 2},
      {{.body = bundle, .bytesPerSecond = 1, .fastBytes = 16 * 1024}, 1500ms, "less than 1024", 3},
      {{.body = bundle, .bytesPerSecond = 32 * 1024}, 300ms, "", 1},
  };
  for (const auto& [reply, timeout, reason, requests] : cases) {
    server.On(files["0"], {reply});
    server.ForgetRequests();
    const auto downloader = package->CreateDownloader({.retries = 1, .timeout = timeout});
    const auto label = std::to_string(reply.bytesPerSecond) + "+" + std::to_string(reply.fastBytes);
    EXPECT_THAT(Finish(downloader)->error(), HasSubstr(reason)) << label;
    EXPECT_THAT(server.requests(files["0"]), SizeIs(requests)) << label;
  }
  EXPECT_EQ(CachedFiles(), Names{files["0"]});
}

// A line just below the floor fails, though each connection gets a byte often.
TEST_F(Downloads, EndOnALineThatTheyShareJustBelowTheFloor) {
  content = std::string(3000, 'x');
  Prepare(2);
  server.ShareOneLine(700);
  EXPECT_THAT(Finish(package->CreateDownloader({.retries = 0, .timeout = 1s}))->error(),
              HasSubstr("less than 1024 bytes a second"));
}

// Each attempt is judged on what it brings itself: a retry that trickles is not carried by what an
// attempt before it brought, and ends within one stretch. The cut attempt before it moved the file
// on, and took none of its attempts.
TEST_F(Downloads, JudgeARetryThatTricklesOnItsOwnBytes) {
  Prepare(1);
  const std::string bundle = ReadText(site / files["0"]);
  server.On(files["0"],
            {{.body = bundle, .fault = Fault::Cut}, {.body = bundle, .bytesPerSecond = 1}});
  const auto began = std::chrono::steady_clock::now();
  EXPECT_THAT(Finish(package->CreateDownloader({.retries = 0, .timeout = 3s}))->error(),
              HasSubstr("less than 1024"));
  EXPECT_LT(std::chrono::steady_clock::now() - began, 4500ms);
}

// Ten connections on a line of 8 KiB a second get about 820 bytes a second each, and nine on 4 KiB
// about 455: each is below the floor, but the download as a whole is well above it.
TEST_F(Downloads, FinishOnASlowLineThatAllTheirConnectionsShare) {
  content = std::string(1500, 'x');
  // "1" begins eleven locations, those from "10" to "19" too; the other nine are "Core".
  Prepare(20, {{"1", {"Ones"}}});
  for (const auto& [line, tag, count] :
       {std::tuple(8 * 1024, "Ones", 11u), std::tuple(4 * 1024, "Core", 9u)}) {
    server.ForgetRequests();
    server.ShareOneLine(line);
    const auto downloader = package->CreateDownloader({tag}, {.timeout = 1s});
    EXPECT_EQ(Finish(downloader)->error(), "") << line;
    EXPECT_EQ(server.requests(".rawfile").size(), count) << line;
  }
  EXPECT_EQ(CachedFiles().size(), 20u);
}

// The floor is judged on the whole download, but a connection that gets nothing fails on its own
// while the others still move, and says that they did; alone, it says that its host stopped. Each
// time the host sends the same half again, which moves the file on only once. Its time-out is
// shorter than the least silence that counts as starving, so it is not paused as starved.
TEST_F(Downloads, FailAConnectionThatGetsNothingWhileTheOthersMove) {
  Prepare(2);
  const std::string stalled = ReadText(site / files["0"]);
  server.On(files["0"], {{.body = stalled, .fault = Fault::Stall, .ignoresRanges = true}});
  server.On(files["1"], {{.body = ReadText(site / files["1"]), .bytesPerSecond = 16 * 1024}});
  const auto downloader = package->CreateDownloader({.retries = 0, .timeout = 1500ms});
  EXPECT_THAT(Finish(downloader)->error(),
              HasSubstr("got no byte for 1.500 s while the download's other connections received"));

  server.On(files["1"], {});
  const auto alone = package->CreateDownloader({.retries = 0, .timeout = 500ms});
  EXPECT_THAT(Finish(alone)->error(), AllOf(HasSubstr("Timed out: the server has stopped sending"),
                                            Not(HasSubstr("other connections"))));
}

// Long before its own time-out, a connection that gets nothing while the others take the line is
// closed and its file asks for the rest later, which is no attempt. The others, whose bytes come
// in pieces, go on.
TEST_F(Downloads, PauseAConnectionThatStarvesAndGoOnWithItsRestWithoutAnAttempt) {
  Prepare(2);
  const std::string stalled = ReadText(site / files["0"]);
  server.On(files["0"], {{.body = stalled, .fault = Fault::Stall}, {.body = stalled}});
  server.On(files["1"], {{.body = ReadText(site / files["1"]), .bytesPerSecond = 8 * 1024}});
  EXPECT_EQ(Finish(package->CreateDownloader({.retries = 0, .timeout = 6s}))->error(), "");
  const auto requests = server.requests(files["0"]);
  ASSERT_THAT(requests, SizeIs(2));
  EXPECT_EQ(requests[1].headers.at("Range"), "bytes=" + std::to_string(stalled.size() / 2) + "-");
  EXPECT_THAT(server.requests(files["1"]), SizeIs(1));
  EXPECT_THAT(console.infos(), Contains(AllOf(HasSubstr(files["0"] + " is paused at byte"),
                                              HasSubstr("took the line"))));
}

// A download begins with one file, and opens more as soon as the line shows room, without waiting
// for that file to end.
TEST_F(Downloads, BeginMoreFilesAsSoonAsTheLineHasRoomForThem) {
  content = std::string(256 * 1024, 'x');
  Prepare(3);
  RecordAsked();
  // Five seconds and more for the first.
  server.On(files["0"], {{.body = ReadText(site / files["0"]), .bytesPerSecond = 48 * 1024}});
  EXPECT_EQ(Finish(package->CreateDownloader({.retries = 0}))->error(), "");
  ASSERT_THAT(asked, SizeIs(3));
  for (const char* later : {"1", "2"}) EXPECT_LT(AskedAt(later) - AskedAt("0"), 3s) << later;
}

// When the line turns out too narrow for the files under way, the files with the most to come make
// way, and one that lacks less than what its host has most likely queued for it already goes on.
// Here a stalled connection starves and halves the limit from eight to four, and the seven others
// get a quarter of a share each, so that three should make way: the two large files do, and the
// third, nearly done, goes on.
TEST_F(Downloads, CloseTheFilesWithTheMostToComeAndLeaveThoseNearlyDone) {
  // Stored at once, so that the line opens to all the files.
  TestRelease release{.version = "1", .assets = {{"0", std::string(1000, 'a')}}};
  release.assets["1"] = std::string(4000, 'b');
  for (const char* large : {"2", "3"}) release.assets[large] = std::string(80'000, 'c');
  for (const char* near : {"4", "5", "6", "7", "8"}) release.assets[near] = std::string(9000, 'd');
  Prepare(release);
  for (const auto& [location, file] : files) {
    const std::string body = ReadText(site / file);
    if (location == "1") {
      server.On(file, {{.body = body, .fault = Fault::Stall}, {.body = body}});
    } else if (location != "0") {
      server.On(file, {{.body = body, .bytesPerSecond = 1024}, {.body = body}});
    }
  }
  EXPECT_EQ(Finish(package->CreateDownloader({.maxConcurrent = 8, .timeout = 4s}))->error(), "");
  EXPECT_EQ(Resumed(), (std::set<std::string>{"1", "2", "3"}));
}

// A stored file opens the line by the pace of its last attempt, not by bytes that attempts before
// it brought: the rest of a file that was cut comes at a pace that feeds one connection, as do the
// files after it, which are then fetched one after another.
TEST_F(Downloads, JudgeAStoredFileByTheBytesOfItsLastAttempt) {
  TestRelease release{.version = "1", .assets = {{"0", std::string(8000, 'a')}}};
  for (const char* later : {"1", "2"}) release.assets[later] = std::string(8000, 'b');
  Prepare(release);
  const std::string cut = ReadText(site / files["0"]);
  server.On(files["0"],
            {{.body = cut, .fault = Fault::Cut}, {.body = cut, .bytesPerSecond = 7680}});
  for (const char* later : {"1", "2"})
    server.On(files[later], {{.body = ReadText(site / files[later]), .firstByteAfter = 1s}});
  RecordAsked();
  EXPECT_EQ(Finish(package->CreateDownloader({.retries = 0}))->error(), "");
  EXPECT_EQ(Resumed(), std::set<std::string>{"0"});
  EXPECT_GE(AskedAt("2") - AskedAt("1"), 1s);
}

// A connection that got nothing while the others took the line, and whose own time-out ends it
// after the whole line has stopped, is paused, but tells nothing of the line: the limit stays, and
// its file goes on at once, without waiting for the other file, whose host is as silent.
TEST_F(Downloads, KeepTheLimitWhenAConnectionStarvesOnALineThatHasStopped) {
  TestRelease release{.version = "1", .assets = {{"0", std::string(1000, 'a')}}};
  for (const char* stalled : {"1", "2"}) release.assets[stalled] = std::string(40'000, 'b');
  Prepare(release);
  const std::string first = ReadText(site / files["1"]);
  server.On(files["1"], {{.body = first, .fault = Fault::Stall}, {.body = first}});
  // Its half comes after the other's, and then the line is silent.
  const std::string second = ReadText(site / files["2"]);
  server.On(files["2"], {{.body = second, .fault = Fault::Stall, .firstByteAfter = 300ms},
                         {.body = second, .firstByteAfter = 1500ms}});
  RecordAsked();
  EXPECT_EQ(Finish(package->CreateDownloader({.retries = 1, .timeout = 3s}))->error(), "");
  // Its rest was asked for before the other's file could be stored.
  EXPECT_LT(AskedAt("1", 1), AskedAt("2", 1) + 750ms);
}

// A host may take its time over its first byte. While the others leave the line a share for it,
// the connection that waits for one is not starved, and is not paused.
TEST_F(Downloads, WaitForASlowFirstByteWhileTheLineHasRoom) {
  content = std::string(100'000, 'x');
  Prepare(2);
  server.On(files["0"], {{.body = ReadText(site / files["0"]), .bytesPerSecond = 16 * 1024}});
  server.On(files["1"], {{.body = ReadText(site / files["1"]), .firstByteAfter = 4s}});
  EXPECT_EQ(Finish(package->CreateDownloader({.retries = 0, .timeout = 6s}))->error(), "");
  EXPECT_THAT(server.requests(files["1"]), SizeIs(1));
  EXPECT_THAT(console.infos(), Not(Contains(HasSubstr("paused"))));
}

TEST_F(Downloads, AlternateBetweenMainAndFallbackAndBeginNothingAfterAFailure) {
  Prepare(2);
  UseHosts(server.Url("/main"), server.Url("/spare"));

  EXPECT_FALSE(Finish(package->CreateDownloader({.maxConcurrent = 1}))->succeeded());
  std::vector<std::string> paths;
  for (const auto& request : server.requests()) paths.push_back(request.path);
  const std::string main = "/main/" + files["0"];
  const std::string spare = "/spare/" + files["0"];
  EXPECT_THAT(paths, ElementsAre(main, spare, main, spare));

  server.On("/spare/DefaultPackage.version", {{.body = "7"}});
  EXPECT_EQ(Finish(package->RequestVersion(false, kTimeout))->packageVersion(), "7");
}

// An attempt that was cut asks for the rest, on the condition of the first answer's entity tag. A
// host that ignores the range, or whose file has changed since, sends the whole file, and so does
// the attempt after one whose rest did not make the file that the manifest states.
TEST_F(Downloads, GoOnWhereAnAttemptStoppedUnlessTheHostSendsTheWholeFile) {
  using Reply = ScriptedServer::Reply;
  const struct {
    std::vector<std::function<Reply(const std::string&)>> replies;
    std::vector<bool> asksForTheRest;
    std::string ifRange;
  } cases[] = {
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut, .entityTag = "\"a\""}; },
        [](auto body) { return Reply{.body = body, .entityTag = "\"a\""}; }},
       {false, true},
       "\"a\""},
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut, .entityTag = "\"a\""}; },
        [](auto body) { return Reply{.body = body, .ignoresRanges = true}; }},
       {false, true},
       "\"a\""},
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut, .entityTag = "\"a\""}; },
        [](auto body) { return Reply{.body = body, .entityTag = "\"b\""}; }},
       {false, true},
       "\"a\""},
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut}; },
        [](auto body) { return Reply{.body = body}; }},
       {false, true},
       ""},
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut, .entityTag = "\"a\""}; },
        [](auto body) {
          return Reply{.body = body, .fault = Fault::Corrupt, .entityTag = "\"a\""};
        },
        [](auto body) { return Reply{.body = body}; }},
       {false, true, false},
       "\"a\""},
      // A weak tag may stand for other bytes, so no If-Range is sent with it.
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut, .entityTag = "W/\"a\""}; },
        [](auto body) { return Reply{.body = body, .entityTag = "W/\"a\""}; }},
       {false, true},
       ""},
      // The unit in any case, and a total that the host does not know, are the rest as well.
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut}; },
        [](auto body) { return Reply{.body = body, .contentRange = Range(body, "BYTES", "*")}; }},
       {false, true},
       ""},
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut}; },
        [](auto body) { return Reply{.body = body, .contentRange = Range(body, "Bytes", "")}; }},
       {false, true},
       ""},
      // The right bytes under another range are not taken, and the whole file is asked for.
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut}; },
        [](auto body) { return Reply{.body = body, .contentRange = Range(body, "bytes", "", 1)}; },
        [](auto body) { return Reply{.body = body}; }},
       {false, true, false},
       ""},
      {{[](auto body) { return Reply{.body = body, .fault = Fault::Cut}; },
        [](auto body) {
          return Reply{.body = body, .contentRange = Range(body, "bytes", "99999999")};
        },
        [](auto body) { return Reply{.body = body}; }},
       {false, true, false},
       ""},
  };
  std::map<std::string, std::vector<std::string>> tags;
  for (int i = 0; i < std::ssize(cases); ++i) tags[std::to_string(i)] = {"T" + std::to_string(i)};
  Prepare(static_cast<int>(std::size(cases)), tags);
  for (int i = 0; i < std::ssize(cases); ++i) {
    const auto& [replies, asksForTheRest, ifRange] = cases[i];
    const std::string file = files[std::to_string(i)];
    const std::string bundle = ReadText(site / file);
    std::vector<Reply> script;
    for (const auto& reply : replies) script.push_back(reply(bundle));
    server.On(file, script);
    const auto downloader = package->CreateDownloader({"T" + std::to_string(i)}, {.retries = 2});
    // What was sent again is counted once.
    std::int64_t most = 0;
    downloader->onProgress = [&](int, int, std::int64_t, std::int64_t bytes) {
      most = std::max(most, bytes);
    };
    EXPECT_EQ(Finish(downloader)->error(), "") << i;
    EXPECT_EQ(most, std::ssize(bundle)) << i;
    std::vector<bool> asked;
    for (auto request : server.requests(file)) {
      asked.push_back(!request.headers["Range"].empty());
      if (asked.back()) {
        EXPECT_EQ(request.headers["Range"], "bytes=" + std::to_string(bundle.size() / 2) + "-");
        EXPECT_EQ(request.headers["If-Range"], ifRange) << i;
      }
    }
    EXPECT_EQ(asked, asksForTheRest) << i;
    EXPECT_TRUE(ReadText(cacheFolder / file) == bundle) << i;
  }
}

// A host that answers a request for the rest with an error may well send the whole file, and
// would answer the same range the same again: the next attempt asks for the whole file.
TEST_F(Downloads, AskForTheWholeFileAfterAnErrorToARequestForTheRest) {
  const std::vector<int> statuses = {416, 403, 501};
  std::map<std::string, std::vector<std::string>> tags;
  for (std::size_t i = 0; i < statuses.size(); ++i)
    tags[std::to_string(i)] = {std::to_string(statuses[i])};
  Prepare(static_cast<int>(statuses.size()), tags);
  std::atomic<int> status = 0;
  server.Intercept([&](const auto& request, auto& reply) {
    if (request.headers.contains("Range")) reply = {.status = status};
  });
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    status = statuses[i];
    const std::string file = files[std::to_string(i)];
    server.On(file, {{.body = ReadText(site / file), .fault = Fault::Cut},
                     {.body = ReadText(site / file)}});
    const auto downloader =
        package->CreateDownloader({std::to_string(statuses[i])}, {.retries = 1});
    EXPECT_EQ(Finish(downloader)->error(), "") << statuses[i];
    std::vector<bool> asked;
    for (auto request : server.requests(file)) asked.push_back(request.headers.contains("Range"));
    EXPECT_EQ(asked, (std::vector<bool>{false, true, false})) << statuses[i];
  }
  EXPECT_EQ(CachedFiles().size(), statuses.size());
}

// A phone that changes its network cuts every connection. An attempt that brought the file
// further than it had ever been is not charged, and says where the next goes on, so a file cut
// more often than it has attempts is stored. A host that sends nothing, or cuts at the same place
// each time, is charged for each attempt.
TEST_F(Downloads, ChargeNoAttemptThatMovedTheFileOn) {
  using Reply = ScriptedServer::Reply;
  Prepare(3, {{"0", {"Cut"}}, {"1", {"Same"}}, {"2", {"None"}}});
  const std::string cut = ReadText(site / files["0"]);
  server.On(files["0"], {{.body = cut, .fault = Fault::Cut},
                         {.body = cut, .fault = Fault::Cut},
                         {.body = cut, .fault = Fault::Cut},
                         {.body = cut}});
  EXPECT_EQ(Finish(package->CreateDownloader({"Cut"}, {.retries = 0}))->error(), "");
  EXPECT_THAT(server.requests(files["0"]), SizeIs(4));
  EXPECT_THAT(
      console.infos(),
      Contains(AllOf(HasSubstr(files["0"] + " was cut at byte " + std::to_string(cut.size() / 2)),
                     HasSubstr("goes on from byte"))));
  EXPECT_THAT(console.warnings(), IsEmpty());

  const std::string same = ReadText(site / files["1"]);
  server.On(files["1"], {{.body = same, .fault = Fault::Cut, .ignoresRanges = true}});
  EXPECT_THAT(Finish(package->CreateDownloader({"Same"}, {.retries = 1}))->error(), Not(IsEmpty()));
  // Only its first attempt brought bytes that none had brought before.
  EXPECT_THAT(server.requests(files["1"]), SizeIs(3));

  server.On(files["2"], {Reply{.status = 503}});
  EXPECT_THAT(Finish(package->CreateDownloader({"None"}, {.retries = 1}))->error(),
              HasSubstr("503"));
  EXPECT_THAT(server.requests(files["2"]), SizeIs(2));
}

// A connection that cannot be made fails at once. The attempt tries again until its stall time-out
// is over, so that an outage uses up the attempts no faster than a silent host does, and a host
// that comes back within it is used soon: the pause between two tries begins at a quarter of a
// second, where a line that stays dead is tried every five.
TEST_F(Downloads, SpendEachAttemptsTimeOutOnAHostThatCannotBeReached) {
  Prepare(1);
  for (const auto& [url, error] :
       {std::pair(ScriptedServer::DeadUrl(), "Couldn't connect"),
        std::pair(std::string("http://keel-no-such-host.invalid"), "Could not resolve")}) {
    UseHosts(url, url);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_THAT(Finish(package->CreateDownloader({.retries = 1, .timeout = 400ms}))->error(),
                HasSubstr(error));
    EXPECT_GE(std::chrono::steady_clock::now() - began, 800ms) << url;
    EXPECT_THAT(console.warnings(),
                Contains(AllOf(HasSubstr("failed on attempt 1 of 2, and attempt 2 begins now"),
                               HasSubstr(error))));
  }

  int port = 0;
  {
    const ScriptedServer gone;
    port = gone.port();
  }
  UseHosts("http://127.0.0.1:" + std::to_string(port), ScriptedServer::DeadUrl());
  const auto downloader = package->CreateDownloader({.retries = 0});
  const auto started = std::chrono::steady_clock::now();
  downloader->Start();
  StepUntil([&] { return std::chrono::steady_clock::now() >= started + 300ms; });
  ScriptedServer back(port);
  back.ServeFolder(site);
  Await(downloader->Completion());
  EXPECT_EQ(downloader->error(), "");
  EXPECT_THAT(back.requests(files["0"]), SizeIs(1));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST_F(Downloads, GoOnWithoutFramesAndKeepToTheirLimit) {
  Prepare(12);
  std::atomic<int> arrived = 0;
  std::atomic<bool> isOpen = false;
  server.Intercept([&](const auto&, auto&) {
    ++arrived;
    isOpen.wait(false);
  });
  // Fewer than a download begins with, which is as many as a host that sends nothing gets.
  const auto downloader = package->CreateDownloader({.maxConcurrent = 1});
  downloader->Start();
  StepUntil([&] { return arrived >= 1; });
  EXPECT_THAT(CachedFiles(), SizeIs(1));

  isOpen = true;
  isOpen.notify_all();
  while (!std::filesystem::exists(cacheFolder / files["9"]) || arrived < 12)
    std::this_thread::yield();
  EXPECT_TRUE(Finish(downloader)->succeeded());
}

TEST_F(Downloads, AnAbortFromACallbackKeepsFinishedFilesAndEndsEverythingElse) {
  Prepare(3);
  server.On(files["1"], {{.body = ReadText(site / files["1"]), .fault = Fault::Stall}});
  auto downloader = package->CreateDownloader({.maxConcurrent = 1});
  const tasks::Task<> end = downloader->Completion();
  downloader->onError = [](const std::string&, const std::string&) { ADD_FAILURE(); };
  downloader->onProgress = [&](int, int count, std::int64_t, std::int64_t) {
    ASSERT_NE(downloader, nullptr);
    if (count == 0) return;
    std::exchange(downloader, nullptr)->Abort();
    EXPECT_EQ(CachedFiles(), Names{files["0"]});
  };
  downloader->Start();
  StepUntil([&] { return end.isDone(); });

  EXPECT_EQ(package->CreateDownloader({})->totalCount(), 2);
  EXPECT_THAT(server.requests(files["2"]), IsEmpty());
}

TEST_F(Downloads, TellOfAFileThatWasStoredBetweenTheLastFrameAndAnAbort) {
  Prepare(1);
  std::vector<std::string> started;
  const auto subscription = Downloader::onStartDownload.Subscribe(
      [&](const std::string& file, std::int64_t) { started.push_back(file); });
  const auto downloader = package->CreateDownloader({});
  downloader->Start();
  while (!std::filesystem::exists(cacheFolder / files["0"])) std::this_thread::yield();
  downloader->Abort();
  EXPECT_THAT(started, ElementsAre(files["0"]));
}

TEST_F(Downloads, TwoThatWantTheSameFilesBothSucceed) {
  Prepare(20);
  const auto first = package->CreateDownloader({});
  const auto second = package->CreateDownloader({});
  first->Start();
  EXPECT_TRUE(Finish(second)->succeeded());
  EXPECT_TRUE(Finish(first)->succeeded());
  EXPECT_THAT(CachedFiles(), SizeIs(20));
  for (const auto& [location, file] : files) {
    EXPECT_TRUE(ReadText(cacheFolder / file) == ReadText(site / file)) << file;
  }
}

TEST_F(Downloads, FailOnAFullDiskAndLoseNothingCached) {
  Prepare(3, {{"0", {"First"}}});
  Finish(package->CreateDownloader({"First"}, {}));
  {
    const FullDisk full(1000);
    EXPECT_THAT(Finish(package->CreateDownloader({}))->error(), HasSubstr("Cannot write"));
    EXPECT_EQ(CachedFiles(), Names{files["0"]});
  }
  EXPECT_EQ(Update(), "");
  EXPECT_THAT(server.requests(files["0"]), SizeIs(1));
}

TEST_F(Downloads, EndWithTheHost) {
  Prepare(1);
  server.On(files["0"], {{.body = content, .fault = Fault::Stall}});
  const auto downloader = package->CreateDownloader({});
  downloader->Start();
  const auto handle = package->LoadTextAsset("0");
  StepUntil([&] { return server.requests().size() == 2; });
  host.Shutdown();
  EXPECT_THAT(CachedFiles(), IsEmpty());
}

}  // namespace
