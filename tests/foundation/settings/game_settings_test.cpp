/*
 * Checks settings that are read from the key store and the layer list, and the MD5 and time
 * helpers.
 */
#include "foundation/settings/game_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "foundation/settings/cache_util.h"
#include "platform/engine/settings.h"
#include "support/engine_fixture.h"

namespace {

using Settings = EngineFixture;

TEST_F(Settings, MultiTouchIsReadLooselyAndSavedAtOnce) {
  CacheUtil::SetInt("enableMultiTouch", 2);
  EXPECT_TRUE(GameSettings::enableMultiTouch());
  GameSettings::setEnableMultiTouch(true);
  // A second store opened on the same file sees the 1, so the setter saved without a separate
  // flush.
  EXPECT_EQ(engine::KeyValueStore(dataFolder / "keys.store").GetInt("enableMultiTouch"), 1);
}

TEST_F(Settings, AMissingLayerHasTheHighestBit) {
  engine::Settings::Override("layers", {"Default", "Pet", "Background", "UI"});
  // UI has index 3, and 1 << 3 = 8. A name that is not listed yields bit 31.
  EXPECT_EQ(GameSettings::layerUI(), 8);
  EXPECT_EQ(GameSettings::petRTLayerMask(), INT32_MIN);
}

TEST_F(Settings, Md5ReadsAStreamFromItsPosition) {
  const std::string text(200'000, 'x');
  std::istringstream stream("skip" + text);
  stream.seekg(4);
  EXPECT_EQ(GameSettings::Md5(stream), GameSettings::Md5(text));
  // The first call read to the end, so this is the digest of no bytes.
  EXPECT_EQ(GameSettings::Md5(stream), "d41d8cd98f00b204e9800998ecf8427e");
  std::ifstream missing(folder / "missing");
  EXPECT_THROW((void)GameSettings::Md5(missing), core::IoError);
}

TEST_F(Settings, SecondsToMsTruncatesTowardZero) {
  EXPECT_EQ(GameSettings::SecondsToMs(0.0015f), 1);
  // -1.5 becomes -1, where rounding down would give -2.
  EXPECT_EQ(GameSettings::SecondsToMs(-0.0015f), -1);
  EXPECT_EQ(GameSettings::SecondsToMs(1e30f), INT32_MAX);
}

}  // namespace
