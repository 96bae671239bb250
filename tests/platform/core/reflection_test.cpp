/*
 * Registers a base type and a type derived from it in a module, then checks that the registry
 * finds them by name, creates instances, calls methods with type-erased arguments and reads fields
 * as generic values. The registrations are globals that run from top to bottom before the tests,
 * so the module reference comes first, then the base, then the derived type. The tests share these
 * globals and compare types by address.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/type_builder.h"

namespace {

using core::Type;
using core::Value;

struct Furniture : core::Object {
  [[nodiscard]] std::string Label(const std::string& prefix, int number) const {
    // The sum is made before the text, so 4 with the default width of 3 gives "7", not "43".
    return prefix + std::to_string(number + width);
  }
  int width = 3;
};

struct Door : Furniture {
  static int Twice(int value) { return 2 * value; }
  [[nodiscard]] bool isOpen() const { return true; }
  std::optional<int> code;
  std::map<int, std::vector<Furniture>> behind = {{7, {Furniture()}}};
};

core::Module& house = core::Module::Named("HouseModule");
const Type& kFurniture = house.Add(core::TypeBuilder<Furniture>("House.Furniture")
                                       .Field("width", &Furniture::width)
                                       .Method("Label", &Furniture::Label));
// Naming Furniture as the base is what lets kDoor find Label and list width first. The method
// isOpen is registered as a field and reads back as a property.
const Type& kDoor = house.Add(core::TypeBuilder<Door, Furniture>("House.Door")
                                  .Field("code", &Door::code)
                                  .Field("isOpen", &Door::isOpen)
                                  .Field("behind", &Door::behind)
                                  .Method("Twice", &Door::Twice));

TEST(Reflection, FindsAndCreatesTypesByName) {
  EXPECT_EQ(Type::Find("House.Door"), &kDoor);
  EXPECT_EQ(Type::Find("House.Door,HouseModule"), &kDoor);
  EXPECT_EQ(Type::Find("House.Door,Application"), nullptr);
  EXPECT_EQ(Type::Find("Door"), nullptr);
  const auto door = kDoor.Create();
  EXPECT_EQ(Type::Of(*door), &kDoor);
  EXPECT_TRUE(kFurniture.IsInstance(*door));
  EXPECT_THROW(house.Add(core::TypeBuilder<Door>("House.Door")), core::InvalidOperationError);
}

TEST(Reflection, CallsMethodsOnlyWithTheirOwnTypes) {
  Door door;
  core::Object stranger;
  const core::Method& label = *kDoor.FindMethod("Label");
  const std::vector<std::any> right = {std::string("no. "), 4};
  // 4.0 is a double, and no conversion to the int parameter is made, so the call is refused.
  const std::vector<std::any> wrong = {std::string("no. "), 4.0};
  EXPECT_EQ(std::any_cast<std::string>(label.Invoke(&door, right)), "no. 7");
  EXPECT_THROW(label.Invoke(&door, wrong), core::ArgumentError);
  EXPECT_THROW(label.Invoke(&door, {}), core::ArgumentError);
  EXPECT_THROW(label.Invoke(&stranger, right), core::ArgumentError);

  EXPECT_EQ(kDoor.FindStaticMethod("Label"), nullptr);
  EXPECT_EQ(kDoor.FindStaticMethod("Twice")->AsDelegate<int(int)>()(4), 8);
  EXPECT_THROW((void)kDoor.FindStaticMethod("Twice")->AsDelegate<void()>(), core::ArgumentError);
}

TEST(Reflection, ReadsFieldsInDeclaredOrder) {
  const Door door;
  const auto fields = kDoor.Fields();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(std::get<std::int64_t>(fields[0]->read(door).content), 3);
  // The type is that of the content, not of the optional around it; an empty optional reads as
  // monostate.
  EXPECT_EQ(fields[1]->type, typeid(int));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(fields[1]->read(door).content));
  EXPECT_TRUE(fields[2]->isProperty);

  // The int key 7 becomes the text "7". Binding by value copies the pair, so it does not depend on
  // how long the result of read lives.
  const auto [key, list] = std::get<Value::Map>(fields[3]->read(door).content).at(0);
  EXPECT_EQ(key, "7");
  const Value& item = std::get<Value::List>(list.content).at(0);
  EXPECT_EQ(Type::Of(*std::get<std::shared_ptr<const core::Object>>(item.content)), &kFurniture);
}

}  // namespace
