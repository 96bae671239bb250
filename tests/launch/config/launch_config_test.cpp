#include "launch/config/launch_config.h"

#include "foundation/settings/cache_util.h"
#include "launch/config/asset_config.h"
#include "platform/engine/scene.h"
#include "support/engine_fixture.h"

namespace {

using FrameWork::AssetConfig;
using LaunchSettings = EngineFixture;

TEST_F(LaunchSettings, TheLastToWakeIsTheInstance) {
  const auto first = Spawn<LaunchConfig>();
  engine::Scene::BuildTogether([] {
    Spawn<LaunchConfig>()->SetSceneValues(
        {.loginUrl = "http://login", .playMode = packages::PlayMode::OfflinePlayMode});
  });
  engine::DestroyImmediate(first);
  EXPECT_EQ(LaunchConfig::instance()->realLoginUrl, "http://login");
  EXPECT_EQ(LaunchConfig::instance()->playMode(), packages::PlayMode::HostPlayMode);
  engine::DestroyImmediate(LaunchConfig::instance());
  EXPECT_FALSE(LaunchConfig::instance());
}

TEST_F(LaunchSettings, OnlyAWebAddressComesOutOfTheLoginCache) {
  for (const auto& [stored, given] :
       {std::pair{"ftp://a", ""}, {"HTTP://a", ""}, {"https://a", "https://a"}}) {
    CacheUtil::SetString(LaunchConfig::LoginUrlCacheKey, stored);
    EXPECT_EQ(LaunchConfig::GetLoginUrlCache(), given);
  }
  LaunchConfig config;
  core::Type::Of(config)->FindMethod("CLearUrl")->Invoke(&config, {});
  EXPECT_EQ(LaunchConfig::GetLoginUrlCache(), "");
}

TEST_F(LaunchSettings, TheBundlePathIsLoggedOnce) {
  EXPECT_EQ(AssetConfig::bundlePath(), dataFolder / "Android");
  EXPECT_THAT(console.infos(), testing::ElementsAre("data path is " + AssetConfig::bundlePath()));
  EXPECT_EQ(AssetConfig::resourcePath(), appFolder / "RawResources");
}

}  // namespace
