#pragma once

#include <string>

#include "foundation/singletons/instance_mono.h"

namespace YouMeSDK {

// Receives the voice engine's messages, which are addressed to its object by name, and hands them
// to YouMeTalkSdkManager.
class YouMeTalkCallbackReceiver : public InstanceMono<YouMeTalkCallbackReceiver> {
 public:
  static constexpr const char* callbackObjectName = "YouMeTalkCallbackReceiver";

  void OnEvent(const std::string& strParam);
  void OnRequestRestApi(const std::string& strParam);
  void OnMemberChange(const std::string& strParam);
  void onDetectNetWorkComplete(const std::string& strParam);

  // Gives up the name too. The object stays, and would swallow the messages for the next receiver.
  void Destroy() override;

 protected:
  void OnAwake() override;
};

}  // namespace YouMeSDK
