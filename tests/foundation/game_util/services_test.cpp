/*
 * Checks GameUtil's static helpers against the engine fixture. Failed calls leave messages on the
 * fixture's console, and the tests compare those as well as the results, so the order of calls
 * within a test matters. Components and methods are looked up by name at run time, which is why
 * Purse is registered before it is added.
 */
#include "foundation/game_util/game_util.h"
#include "platform/core/type_builder.h"
#include "support/engine_fixture.h"
#include "support/java_side.h"

namespace {

using GameUtilServices = EngineFixture;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(GameUtilServices, OnlyTwoBackslashesMakeALineBreak) {
  // Two backslashes and an n become a newline. A single backslash stays as it is, and of three the
  // first is left over.
  EXPECT_EQ(GameUtil::GetFormatString(R"(a\\nb\nc\\\n)"), "a\nb\\nc\\\n");
}

TEST_F(GameUtilServices, NumbersAtTheirLimits) {
  // 6 is 110 in binary, with two bits set; INT32_MIN has one bit but is negative.
  for (const int number : {0, -2, 6, INT32_MIN}) EXPECT_FALSE(GameUtil::IsPowerOfTwo(number));
  for (const int number : {1, 1 << 30}) EXPECT_TRUE(GameUtil::IsPowerOfTwo(number));
  int atZero = 0;
  for (int draw = 0; draw < 400'000; ++draw) {
    ASSERT_TRUE(GameUtil::GetChance(9999) && !GameUtil::GetChance(-1));
    atZero += GameUtil::GetChance(0);
  }
  EXPECT_GT(atZero, 0);
}

TEST_F(GameUtilServices, AColourKeepsWhatWasReadBeforeAnError) {
  const std::tuple<const char*, bool, core::Color> cases[] = {
      {"ff0033FF", true, {1, 0, 0.2f, 1}}, {"0033zz00", false, {0, 0.2f, 1, 1}},
      {"00-10000", false, {0, 1, 1, 1}},   {"00ff+f00", false, {0, 1, 1, 1}},
      {" f000000", false, {1, 1, 1, 1}},   {"000000", false, {1, 1, 1, 1}},
  };
  // Channels that were not read end up white, not at the initial 0.5: "0033zz00" gives red 0 and
  // green 0x33 / 255 = 0.2, then blue and alpha stay 1. The text of six digits fails without a
  // message.
  for (const auto& [text, isValid, expected] : cases) {
    core::Color color(0.5f);
    EXPECT_EQ(GameUtil::ParseColor(text, color), isValid) << text;
    EXPECT_EQ(color, expected) << text;
  }
  EXPECT_THAT(console.problems(),
              ElementsAre(HasSubstr("zz"), HasSubstr("-1"), HasSubstr("+f"), HasSubstr(" f")));
}

TEST_F(GameUtilServices, ThePackageNameIsEmptyWhenJavaFails) {
  JavaSide java;
  EXPECT_EQ(GameUtil::GetPackageName(), "com.example.game");
  java.Fail("getPackageName");
  EXPECT_EQ(GameUtil::GetPackageName(), "");
  java.RemoveActivity();
  EXPECT_EQ(GameUtil::GetPackageName(), "");
  EXPECT_EQ(console.exceptions().size(), 2);
}

struct Purse : engine::Component {
  int Add(int amount) { return coins += amount; }
  int coins = 0;
};

TEST_F(GameUtilServices, AddsComponentsAndCallsMethodsByName) {
  core::Module::Application().Add(
      core::TypeBuilder<Purse, engine::Component>("Game.Purse").Method("Add", &Purse::Add));
  const auto transform = engine::GameObject::Create("Hero")->transform();
  for (const char* name : {"Animator", "Volume", "ZentuEngine.Camera"}) {
    const auto added = GameUtil::AddComponent(transform, name);
    EXPECT_TRUE(added) << name;
    EXPECT_EQ(GameUtil::GetComponent(transform, "", name), added) << name;
  }
  EXPECT_FALSE(GameUtil::AddComponent(transform, "Wallet"));
  EXPECT_THROW(GameUtil::AddComponent(transform, "GameObject"), core::Error);

  engine::Component* purse = GameUtil::AddComponent(transform, "Game.Purse").get();
  EXPECT_EQ(GameUtil::GetComponent(transform, "", "Purse"), purse);
  // Only 2 and 3 reach coins, hence the 5 below. Asking for a float result finds no matching
  // method, so 100 is not added, and 1.5 is refused as an int.
  GameUtil::Invoke(purse, "Add", {2});
  EXPECT_EQ(GameUtil::Invoke<float>(purse, "Add", {100}), 0);
  EXPECT_THROW(GameUtil::Invoke(purse, "Add", {1.5}), core::ArgumentError);
  EXPECT_EQ(GameUtil::Invoke<int>(purse, "Add", {3}), 5);
  GameUtil::Invoke(purse, "Spend");
  engine::DestroyImmediate(purse);
  // A destroyed or null component gives the default result and logs nothing.
  EXPECT_EQ(GameUtil::Invoke<int>(purse, "Add", {3}), 0);
  GameUtil::Invoke(nullptr, "Add");
  EXPECT_THAT(
      console.problems(),
      ElementsAre("Error: Cannot find type Wallet", "AddComponent Error: Cannot find type Wallet",
                  "无法找到类型 Game.Purse的方法 Add", "无法找到类型 Game.Purse的方法 Spend"));
}

}  // namespace
