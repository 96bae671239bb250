#include "launch/packages/remote_services.h"

#include <string_view>
#include <utility>

#include "launch/version/patch_config.h"
#include "platform/engine/application.h"

namespace {

std::string_view DistributionPath(engine::Platform platform) {
  switch (platform) {
    case engine::Platform::Android:
      return "/Android/vob_publish/distribution";
    case engine::Platform::IPhone:
      return "/IOS/vob_publish/distribution";
    case engine::Platform::WebGL:
      return "/WebGL/vob_publish/distribution";
    default:
      return "/PC/vob_publish/distribution";
  }
}

}  // namespace

std::string Initializer::GetHostServerURL() {
  return PatchConfig::hostServerIP().append(DistributionPath(engine::Application::info().platform));
}

Initializer::RemoteServices::RemoteServices(std::string defaultHostServer,
                                            std::string fallbackHostServer)
    : _defaultHostServer(std::move(defaultHostServer)),
      _fallbackHostServer(std::move(fallbackHostServer)) {}

std::string Initializer::RemoteServices::MainUrl(const std::string& fileName) {
  return _defaultHostServer + '/' + fileName;
}

std::string Initializer::RemoteServices::FallbackUrl(const std::string& fileName) {
  return _fallbackHostServer + '/' + fileName;
}

std::string Initializer::DynamicRemoteServices::MainUrl(const std::string& fileName) {
  return GetHostServerURL() + '/' + fileName;
}

std::string Initializer::DynamicRemoteServices::FallbackUrl(const std::string& fileName) {
  return MainUrl(fileName);
}
