/*
 * Checks how event payloads are turned into JSON and handed to the device's dataReport. The
 * payload types are described to the module by the fixture, and the writers work from these
 * descriptions. ReportData keeps the member names as they are, while the upload serializer adds a
 * prefix and logs members that break the naming rules.
 */
#include "bridges/sdk/sdk_fixture.h"
#include "bridges/sdk/upload_data.h"
#include "foundation/state/engine_state.h"
#include "platform/core/type_builder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Payload = SDK::NySdkManager::UpLoadDataCustom;

// The optional is written as a plain number and is held to the rule for int members.
struct Item : core::Object {
  std::optional<int> count = 2;
};

// The members are picked for the naming rules: level_num keeps them, StartTime breaks two, and
// gold, a 64-bit integer, isn't subject to the _num rule.
struct Purchase : Payload {
  enum class Shop { Town = 4 };

  [[nodiscard]] float price() const { return 0.1F; }

  std::string Role_Id = "R";
  int level_num = 3;
  std::int64_t gold = 5;
  Shop shop = Shop::Town;
  int StartTime = 6;
  // One default Item, not an Item made from 1, hence the single "count":2 in the output.
  std::vector<Item> items{1};
  std::map<std::string, Item> bag = {{"hit_list", {}}};
};

struct Chain : Payload {
  std::shared_ptr<Chain> next;
};

// Left out of the fixture's registrations on purpose, so that writing it has to fail.
struct Unregistered : Payload {};

class Reports : public SdkFixture {
 protected:
  Reports() {
    core::Module& module = core::Module::Application();
    module.Add(core::TypeBuilder<Item>("Item").Field("count", &Item::count));
    module.Add(core::TypeBuilder<Chain, Payload>("Chain").Field("next", &Chain::next));
    // price is registered first but is a method, and it comes out after the data members in the
    // expected JSON.
    module.Add(core::TypeBuilder<Purchase, Payload>("Purchase")
                   .Field("price", &Purchase::price)
                   .Field("Role_Id", &Purchase::Role_Id)
                   .Field("level_num", &Purchase::level_num)
                   .Field("gold", &Purchase::gold)
                   .Field("shop", &Purchase::shop)
                   .Field("StartTime", &Purchase::StartTime)
                   .Field("items", &Purchase::items)
                   .Field("bag", &Purchase::bag));
  }

  static std::string Serialize(std::shared_ptr<const Payload> payload) {
    return Manager::UploadDataSerializer::SerializeUpLoadDataFull({"buy", std::move(payload)});
  }
};

TEST_F(Reports, AnEventGoesOutUnderItsOwnNamesWithTheEngineClock) {
  // The fraction is cut off and not rounded: 1234.9 is reported as 1234L.
  EngineState::serverTime = 1234.9;
  Purchase purchase;
  sdk.ReportData("r", "p", "buy", purchase);
  // ReportData writes the role and player ids into the caller's own object.
  EXPECT_EQ(purchase.player_uid, "p");
  EXPECT_THAT(device.calls,
              ElementsAre(R"(dataReport("r", "custom", 1234L, "{"event_name":"buy",)"
                          R"("event_properties":{"role_id":"r","player_uid":"p","server_env":null,)"
                          R"("Role_Id":"R","level_num":3,"gold":5,"shop":4,"StartTime":6,)"
                          R"("items":[{"count":2}],"bag":{"hit_list":{"count":2}},)"
                          R"("price":0.1}}"))"));
  EXPECT_THAT(console.all(), IsEmpty());

  Manager::isLog = true;
  sdk.ReportData("r", "{}");
  EXPECT_THAT(console.all(), ElementsAre("1234 开始尝试上报 {}", "1234 实际调用SDK尝试上报 {}"));
}

TEST_F(Reports, TheSerializerPrefixesAndChecksMembersAtEveryDepth) {
  EXPECT_EQ(Serialize(nullptr), R"({"event_name":"buy","event_properties":null})");
  // The prefix reaches members inside lists and maps but not map keys, so "hit_list" stays.
  // role_id, player_uid and also Role_Id go without it.
  EXPECT_EQ(Serialize(std::make_shared<Purchase>()),
            R"({"event_name":"buy","event_properties":{"role_id":null,"player_uid":null,)"
            R"("zqcli_server_env":null,"Role_Id":"R","zqcli_level_num":3,"zqcli_gold":5,)"
            R"("zqcli_shop":4,"zqcli_StartTime":6,"zqcli_items":[{"zqcli_count":2}],)"
            R"("zqcli_bag":{"hit_list":{"zqcli_count":2}},"zqcli_price":0.1}})");
  const std::string needsNum = ": int 字段必须以 _num 结尾（例如 xxx_num）。";
  // Validation only logs and the JSON is still produced. Each line gives the path to the member,
  // and the ending "Time" is matched regardless of case. The map key "hit_list" isn't a member
  // name, so its ending is allowed.
  EXPECT_THAT(console.all(),
              ElementsAre("Upload data validation failed:\n"
                          "event_properties.StartTime: 字段名不能以 time/list/map/obj 结尾。\n"
                          "event_properties.StartTime" +
                          needsNum + "\nevent_properties.items[0].count" + needsNum +
                          "\nevent_properties.bag[\"hit_list\"].count" + needsNum));
}

TEST_F(Reports, WhatCannotBeWrittenWholeIsRefused) {
  const auto loop = std::make_shared<Chain>();
  // The object now contains itself, and writing it without a check would never end.
  loop->next = loop;
  const std::shared_ptr<Payload> payloads[] = {loop, std::make_shared<Unregistered>()};
  for (const auto& payload : payloads) {
    EXPECT_THROW(sdk.ReportData("r", "p", "e", *payload), core::JsonError);
    EXPECT_THROW(Serialize(payload), core::JsonError);
  }
  // Refused before anything was sent, so no half-written event goes out.
  EXPECT_THAT(device.calls, IsEmpty());
  // Breaks the cycle. While the object holds a pointer to itself its count can't reach zero, and
  // it would never be freed.
  loop->next = nullptr;
}

}  // namespace
