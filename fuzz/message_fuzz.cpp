/*
 * Registers two fuzz targets for messages that arrive as text. The SDK target splits its input
 * into lines and sends them through one manager, while the voice target gives the whole input to
 * four handlers of one receiver.
 */
#include "bridges/sdk/ny_sdk_manager.h"
#include "bridges/voice/you_me_talk_callback_receiver.h"
#include "platform/core/text.h"
#include "target.h"

namespace {

using core::ByteView;
using Seeds = std::vector<std::string>;

// One message to a line, so that they meet the state that earlier ones have left.
const fuzz::Target kSdkMessages(
    "sdk-messages",
    [] {
      return Seeds{
          R"(OnNyLoginSuccess,{"account":"a","token":"t","is_cert":"1","sex":1,"birth_date":"2000-02-30"})"
          "\nOnNyUserAuth,{}\nOnNyLogout,",
          "OnNyPaySuccess,{}\nOnNyPayFail,{}\nOnNyPayCancel,\nOnNyExitGameSuccess,"
          "\nOnNyExitGameCancel,",
          R"(OnNyExchangeGamePropSuccess,{"status":1,"msg":"m","code":"c"})"
          "\nOnShareExtraInfoCallBack,[1]",
      };
    },
    [](ByteView bytes) {
      // Made anew for each input, so that no state in this object passes from one input to the
      // next.
      SDK::NySdkManager manager;
      manager.Initialize();
      for (const std::string_view line : core::Split(core::AsText(bytes), '\n')) {
        // Wrapped for each line, so a refused line does not end the input and the lines after it
        // still run.
        fuzz::Allowing<core::Error>([&] { manager.OnCallback(std::string(line)); });
      }
    });

// Nothing is wrapped in Allowing here: the handlers must take any text, even one like the last
// seed, without throwing.
const fuzz::Target kVoiceMessages(
    "voice-messages", [] { return Seeds{"0,0,channel,text", "2,0,room,user", "x,,"}; },
    [](ByteView bytes) {
      YouMeSDK::YouMeTalkCallbackReceiver receiver;
      const std::string text = fuzz::ToText(bytes);
      receiver.OnEvent(text);
      receiver.OnRequestRestApi(text);
      receiver.OnMemberChange(text);
      receiver.onDetectNetWorkComplete(text);
    });

}  // namespace
