#include "bridges/voice/you_me_talk_callback_receiver.h"

#include "bridges/voice/you_me_talk_sdk_manager.h"
#include "platform/core/type_builder.h"

namespace YouMeSDK {
namespace {

using Receiver = YouMeTalkCallbackReceiver;

[[maybe_unused]] const core::Type& kType = core::Module::Application().Add(
    core::TypeBuilder<Receiver, engine::Component>("YouMeSDK.YouMeTalkCallbackReceiver")
        .Method("OnEvent", &Receiver::OnEvent)
        .Method("OnRequestRestApi", &Receiver::OnRequestRestApi)
        .Method("OnMemberChange", &Receiver::OnMemberChange)
        .Method("onDetectNetWorkComplete", &Receiver::onDetectNetWorkComplete));

}  // namespace

void YouMeTalkCallbackReceiver::OnAwake() { gameObject()->name = callbackObjectName; }

void YouMeTalkCallbackReceiver::Destroy() {
  gameObject()->name += " (disposed)";
  InstanceMono::Destroy();
}

void YouMeTalkCallbackReceiver::OnEvent(const std::string& strParam) {
  YouMeTalkSdkManager::instance().HandleEvent(strParam);
}

void YouMeTalkCallbackReceiver::OnRequestRestApi(const std::string& strParam) {
  YouMeTalkSdkManager::instance().HandleRequestRestApi(strParam);
}

void YouMeTalkCallbackReceiver::OnMemberChange(const std::string& strParam) {
  YouMeTalkSdkManager::instance().HandleMemberChange(strParam);
}

void YouMeTalkCallbackReceiver::onDetectNetWorkComplete(const std::string& strParam) {
  YouMeTalkSdkManager::instance().HandleDetectNetworkComplete(strParam);
}

}  // namespace YouMeSDK
