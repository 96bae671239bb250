#pragma once

#include <string>

#include "launch/packages/initializer.h"
#include "platform/packages/services.h"

// Addresses on two hosts that never change.
class Initializer::RemoteServices final : public packages::IRemoteServices {
 public:
  RemoteServices(std::string defaultHostServer, std::string fallbackHostServer);

  std::string MainUrl(const std::string& fileName) override;
  std::string FallbackUrl(const std::string& fileName) override;

 private:
  std::string _defaultHostServer;
  std::string _fallbackHostServer;
};

// Addresses on whichever resource host is current when they are asked for.
class Initializer::DynamicRemoteServices final : public packages::IRemoteServices {
 public:
  std::string MainUrl(const std::string& fileName) override;
  std::string FallbackUrl(const std::string& fileName) override;
};
