#include "launch/config/launch_config.h"

#include "foundation/settings/cache_util.h"
#include "platform/core/format.h"
#include "platform/core/type_builder.h"

const core::Type& LaunchConfig::_type = core::Module::Application().Add(
    core::TypeBuilder<LaunchConfig, engine::Component>("LaunchConfig")
        .Method("UpdateRealUrl", &LaunchConfig::UpdateRealUrl)
        .Method("CLearUrl", &LaunchConfig::CLearUrl));

std::string LaunchConfig::GetFullVersionStr() const {
  return core::Format("{0}.{1}", mainVersion, patchVersion);
}

void LaunchConfig::UpdateLoginUrl(std::string loginUrl) {
  _scene.loginUrl = std::move(loginUrl);
  UpdateRealUrl();
}

std::string LaunchConfig::GetLoginUrlCache() {
  const std::string url = CacheUtil::GetString(LoginUrlCacheKey);
  return url.starts_with("http://") || url.starts_with("https://") ? url : std::string();
}

void LaunchConfig::Awake() {
  _instance = this;
  UpdateRealUrl();
}

void LaunchConfig::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void LaunchConfig::UpdateRealUrl() { realLoginUrl = _scene.loginUrl; }

void LaunchConfig::CLearUrl() {
  _scene.loginUrl.clear();
  CacheUtil::SetString(LoginUrlCacheKey, "");
  CacheUtil::Save();
}
