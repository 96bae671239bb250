/*
 * Checks the voice manager in both directions against an engine that merely writes down what it is
 * told. Outgoing calls land as text in RecordingEngine::calls, where a test compares the operation
 * and its arguments. Incoming events take the other path: the manager hands the engine the name of
 * its receiver, Send posts a text to that name, and the tests read the manager's state or what its
 * listeners heard. A test must therefore prepare the manager, directly or through an operation,
 * before its first Send.
 */
#include "bridges/voice/you_me_talk_sdk_manager.h"
#include "foundation/state/engine_state.h"
#include "platform/core/format.h"
#include "platform/core/thread_id.h"
#include "platform/engine/messages.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Manager = YouMeSDK::YouMeTalkSdkManager;
using Text = const std::string&;

// Answers every call with `result`.
struct RecordingEngine : vendor::VoiceEngine {
  // The fold appends a space and the text of each argument in order, so Init with k, s, 2, r and
  // true is kept as "Init k s 2 r True".
  template <class... Args>
  int Record(std::string call, const Args&... args) {
    ((call += ' ' + core::FormatArg(args).Text()), ...);
    calls.push_back(call);
    return result;
  }

  // Not recorded, so that registering a receiver does not disturb the exact call lists that the
  // tests expect. Send needs the name kept here.
  void SetCallbackObject(Text name) override { target = name; }
  int Init(Text a, Text b, int c, Text d, bool e) override {
    return Record(__func__, a, b, c, d, e);
  }
  int UnInit() override { return Record(__func__); }
  int JoinChannel(Text a, Text b, int c, bool d, bool e) override {
    return Record(__func__, a, b, c, d, e);
  }
  bool IsInAnyChannel() override { return Record(__func__); }
  int LeaveChannelAll() override { return Record(__func__); }
  int PauseChannel() override { return Record(__func__); }
  int ResumeChannel() override { return Record(__func__); }
  int GetChannelUserList(Text a, int b, bool c) override { return Record(__func__, a, b, c); }
  int SetOutputToSpeaker(bool a) override { return Record(__func__, a); }
  void SetSpeakerMute(bool a) override { Record(__func__, a); }
  bool GetSpeakerMute() override { return Record(__func__); }
  void SetMicrophoneMute(bool a) override { Record(__func__, a); }
  bool GetMicrophoneMute() override { return Record(__func__); }
  int SetReleaseMicWhenMute(bool a) override { return Record(__func__, a); }
  void SetVolume(std::uint32_t a) override { Record(__func__, a); }
  int GetVolume() override { return Record(__func__); }
  int SetListenOtherVoice(Text a, bool b) override { return Record(__func__, a, b); }
  int SetOtherMicMute(Text a, bool b) override { return Record(__func__, a, b); }
  int SetOtherSpeakerMute(Text a, bool b) override { return Record(__func__, a, b); }
  int SetReportInfo(int a, Text b) override { return Record(__func__, a, b); }
  int ReportUserAudio(Text a, Text b, Text c) override { return Record(__func__, a, b, c); }
  void SetAutoSendStatus(bool a) override { Record(__func__, a); }
  void SetUseMobileNetworkEnabled(bool a) override { Record(__func__, a); }
  bool GetUseMobileNetworkEnabled() override { return Record(__func__); }
  int SetVadCallbackEnabled(bool a) override { return Record(__func__, a); }
  int SetMicLevelCallback(int a) override { return Record(__func__, a); }

  int result = 0;
  std::string target;
  std::vector<std::string> calls;
};

class Voice : public EngineFixture {
 protected:
  Voice() {
    // With 0 here the manager fails to create its callback receiver, as a later test shows, so the
    // id must be set before the manager is used.
    EngineState::mainThreadId = core::CurrentThreadId();
    vendor::VoiceEngine::instance = service;
  }

  // Needs a registered receiver, since target is empty until then. Callers check the outcome at
  // once, so the message must have been handled when Step returns.
  void Send(const std::string& text, const std::string& method = "OnEvent") {
    engine::PostMessage(service->target, method, text);
    Step();
  }

  std::string State() const {
    return core::Format("{0} {1} {2}/{3}", voice.isInitialized() ? "on" : "off",
                        voice.isInChannel() ? "in" : "out", voice.currentChannelId(),
                        voice.currentUserId());
  }

  // A call of `operation` with these arguments. No result counts as 0.
  template <class Operation, class... Args>
  std::function<int()> Calling(Operation operation, Args... args) {
    // The arguments are copied into the closure, so one case can run twice, first without and then
    // with an engine. Default arguments do not apply through a member pointer, so a case has to
    // spell out all of them.
    return [=, this] {
      if constexpr (std::is_void_v<std::invoke_result_t<Operation, Manager&, Args...>>) {
        std::invoke(operation, voice, args...);
        return 0;
      } else {
        return static_cast<int>(std::invoke(operation, voice, args...));
      }
    };
  }

  std::shared_ptr<RecordingEngine> service = std::make_shared<RecordingEngine>();
  Manager& voice = Manager::instance();
};

TEST_F(Voice, EachOperationReachesTheEngineOrFallsBack) {
  struct Case {
    std::function<int()> run;
    std::string call;
    int withEngine = 9;
    int withoutEngine = -1;
  };
  // The engine can hear more than the caller said: four arguments to Initialize become five, and a
  // report of 0 and an empty text goes out as 60 and zh. Without an engine the microphone counts
  // as muted, but the speaker does not.
  const Case cases[] = {
      {Calling(&Manager::Initialize, "k", "s", 2, "r"), "Init k s 2 r True"},
      {Calling(&Manager::JoinChannelSingleMode, "u", "c", 1, false),
       "JoinChannel u c 1 True False"},
      {Calling(&Manager::IsInAnyChannel), "IsInAnyChannel", true, false},
      {Calling(&Manager::LeaveChannelAll), "LeaveChannelAll"},
      {Calling(&Manager::PauseChannel), "PauseChannel"},
      {Calling(&Manager::ResumeChannel), "ResumeChannel"},
      {Calling(&Manager::GetChannelUserList, "c", 5, true), "GetChannelUserList c 5 True"},
      {Calling(&Manager::SetOutputToSpeaker, true), "SetOutputToSpeaker True"},
      {Calling(&Manager::SetSpeakerMute, true), "SetSpeakerMute True", 0, 0},
      {Calling(&Manager::GetSpeakerMute), "GetSpeakerMute", true, false},
      {Calling(&Manager::SetMicrophoneMute, true), "SetMicrophoneMute True", 0, 0},
      {Calling(&Manager::GetMicrophoneMute), "GetMicrophoneMute", true, true},
      {Calling(&Manager::SetReleaseMicWhenMute, true), "SetReleaseMicWhenMute True"},
      {Calling(&Manager::SetVolume, 70U), "SetVolume 70", 0, 0},
      {Calling(&Manager::GetVolume), "GetVolume", 9, 0},
      {Calling(&Manager::SetListenOtherVoice, "u", true), "SetListenOtherVoice u True"},
      {Calling(&Manager::SetOtherMicMute, "u", true), "SetOtherMicMute u True"},
      {Calling(&Manager::SetOtherSpeakerMute, "u", true), "SetOtherSpeakerMute u True"},
      {Calling(&Manager::SetReportInfo, 5, "en"), "SetReportInfo 5 en"},
      {Calling(&Manager::SetReportInfo, 0, ""), "SetReportInfo 60 zh"},
      {Calling(&Manager::ReportUserAudio, "u", "r", "d"), "ReportUserAudio u r d"},
      {Calling(&Manager::SetAutoSendStatus, true), "SetAutoSendStatus True", 0, 0},
      {Calling(&Manager::SetUseMobileNetworkEnabled, true), "SetUseMobileNetworkEnabled True", 0,
       0},
      {Calling(&Manager::GetUseMobileNetworkEnabled), "GetUseMobileNetworkEnabled", true, false},
      {Calling(&Manager::SetVadCallbackEnabled, true), "SetVadCallbackEnabled True"},
      {Calling(&Manager::SetMicLevelCallback, 10), "SetMicLevelCallback 10"},
  };
  vendor::VoiceEngine::instance = nullptr;
  for (const Case& test : cases) {
    console.Clear();
    EXPECT_EQ(test.run(), test.withoutEngine) << test.call;
    EXPECT_THAT(console.all(), ElementsAre("YouMeTalkSdkManager 获取 YouMeVoiceAPI 实例失败"));
  }

  vendor::VoiceEngine::instance = service;
  // A value other than the -1, 0 and 1 of the fallbacks shows that the engine's answer came
  // through. Operations that return a bool turn it into 1.
  service->result = 9;
  for (const Case& test : cases) {
    service->calls.clear();
    EXPECT_EQ(test.run(), test.withEngine) << test.call;
    EXPECT_THAT(service->calls, ElementsAre(test.call));
  }
}

TEST_F(Voice, AMissingArgumentOrReceiverPreparesNothing) {
  // Each of these seven calls lacks one text it needs. It must log an error and return -1 without
  // reaching the engine, which the empty call list at the end confirms.
  EXPECT_THAT((std::vector{voice.Initialize("k", ""), voice.JoinChannelSingleMode("u", ""),
                           voice.SetListenOtherVoice("", true), voice.SetOtherMicMute("", true),
                           voice.SetOtherSpeakerMute("", true), voice.ReportUserAudio("", "r"),
                           voice.GetChannelUserList("", 1, true)}),
              testing::Each(-1));
  EXPECT_THAT(console.errors(), testing::Contains(testing::EndsWith("为空")).Times(7));

  EngineState::mainThreadId = 0;
  EXPECT_EQ(voice.PauseChannel(), -1);
  EXPECT_EQ(console.errors().back(), "YouMeTalkSdkManager 创建回调接收器失败");
  // Ending a manager that is not prepared counts as success and does not call UnInit.
  EXPECT_EQ(voice.UnInitialize(), 0);
  EXPECT_FALSE(voice.isPrepared());
  EXPECT_THAT(service->calls, IsEmpty());
}

TEST_F(Voice, TheStateFollowsTheEvents) {
  // Each step pairs an event, led by its code, with the state expected after it. Code 4 for c2
  // changes nothing while the manager is in c1, but for c1 it clears channel and user. Code 2 sets
  // the channel and not the user, so "2,0,c3" gives c3 with no user.
  const std::pair<const char*, const char*> steps[] = {
      {"oops,0", "off out /u"}, {"0,0,,", "on out /u"}, {"2,0,c1,p", "on in c1/u"},
      {"4,0,c2", "on in c1/u"}, {"7", "on in c1/u"},    {"4,0,c1", "on out /"},
      {"2,0,c3", "on in c3/"},  {"3", "on out /"},      {"2,0,c4", "on in c4/"},
      {"5", "on out /"},        {"1", "off out /"},     {"2,0,c5", "off in c5/"},
  };
  // Comes first because it registers the receiver and stores user u, which the first states
  // expect.
  voice.JoinChannelSingleMode("u", "c1");
  for (const auto& [event, state] : steps) {
    Send(event);
    EXPECT_EQ(State(), state) << event;
  }
  // A join that the engine refuses keeps neither the new user and channel nor the c5 of the last
  // event.
  service->result = -3;
  voice.JoinChannelSingleMode("u", "c6");
  EXPECT_EQ(State(), "off out /");
}

TEST_F(Voice, MessagesReachTheirListeners) {
  std::vector<std::string> heard;
  voice.onEvent += [&](int code, int error, Text channel, Text param, Text) {
    heard.push_back(core::Format("{0}|{1}|{2}|{3}", code, error, channel, param));
  };
  voice.onRequestRestApi += [&](Text text) { heard.push_back("rest " + text); };
  voice.onMemberChange += [&](Text text) { heard.push_back("member " + text); };
  voice.onDetectNetworkComplete += [&](Text text) { heard.push_back("network " + text); };
  voice.Prepare();

  // The fourth field takes the rest of the text with its commas, hence a,b,c. The other two texts
  // add just one entry between them, with code -1 and error 0.
  for (const char* text : {"7,-2,c,a,b,c", "", "x,y"}) Send(text);
  // The spelling counts, including the small o and the capital W of the last name, since the
  // message finds its handler by this text.
  for (const char* method : {"OnRequestRestApi", "OnMemberChange", "onDetectNetWorkComplete"}) {
    Send("t", method);
  }
  EXPECT_THAT(heard, ElementsAre("7|-2|c|a,b,c", "-1|0||", "rest t", "member t", "network t"));
}

TEST_F(Voice, DisposingLeavesTheChannelAndASecondSessionGetsItsMessages) {
  voice.Prepare();
  Send("2,0,c");
  voice.Dispose();
  EXPECT_THAT(service->calls, ElementsAre("LeaveChannelAll", "UnInit"));
  EXPECT_FALSE(voice.isPrepared() || voice.isInChannel());

  // Send reads the target anew, so the event goes to the receiver that this second Prepare
  // registered.
  voice.Prepare();
  Step();
  Send("0");
  EXPECT_TRUE(voice.isInitialized());
  EXPECT_THAT(console.problems(), IsEmpty());
}

}  // namespace
