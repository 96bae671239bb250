/*
 * Checks the Java bridge without a virtual machine: what calls do while nothing is installed, and
 * how long an in-process object lives.
 */
#include "platform/java/in_process.h"

#include <gtest/gtest.h>

#include "platform/java/permissions.h"

namespace {

TEST(InProcessJava, WithNothingInstalledThereIsNoActivityAndNothingToAskFor) {
  EXPECT_FALSE(java::CurrentActivity());
  EXPECT_THROW(java::CurrentActivity().Call("finish"), java::JavaError);
  EXPECT_THROW((void)java::FindClass("android.os.Process"), java::JavaError);
  EXPECT_TRUE(java::Permissions::IsGranted("any"));
}

TEST(InProcessJava, AnObjectLivesThroughItsOwnCallAndNoLongerThanItsHandles) {
  auto object = std::make_shared<java::InProcessObject>();
  const std::weak_ptr watched = object;
  java::Object handle = object;
  object->Define("release", [&](java::Arguments) {
    // The reset of `object` below left this handle as the sole owner, so only the running call
    // keeps the object alive here.
    handle = {};
    return java::Value(!watched.expired());
  });
  object.reset();
  EXPECT_TRUE(handle.Call<bool>("release"));
  EXPECT_TRUE(watched.expired());
}

}  // namespace
