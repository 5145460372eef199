// The single-instance claim: the first copy to wake is the instance, a later one destroys itself, and a
// scene instance's root survives scene loads.
#include <gtest/gtest.h>

#include "platform/core/SceneInstance.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::GameObject;

class Manager : public platform::Component {};

class SceneInstanceTest : public testing::Test {
  protected:
    testsupport::HeadlessWorld mHeadless;
    platform::World& world = mHeadless.world();
    platform::Ref<Manager> instance;
};

TEST_F(SceneInstanceTest, TheFirstCopyIsTheInstanceAndALaterOneDestroysItsObject) {
    Manager& first = world.CreateObject("First").AddComponent<Manager>();
    Manager& second = world.CreateObject("Second").AddComponent<Manager>();
    EXPECT_TRUE(platform::ClaimInstance(instance, first));
    EXPECT_TRUE(platform::ClaimInstance(instance, first)) << "claiming again changes nothing";
    EXPECT_FALSE(platform::ClaimInstance(instance, second));
    EXPECT_EQ(instance.Get(), &first);
    world.Step();
    EXPECT_EQ(world.FindIncludingInactive("Second"), nullptr);
    EXPECT_FALSE(world.IsPersistent(first.GetGameObject())) << "a plain claim keeps nothing across loads";

    // Once the instance is gone a new copy may take its place.
    world.Destroy(first.GetGameObject());
    world.Step();
    Manager& third = world.CreateObject("Third").AddComponent<Manager>();
    EXPECT_TRUE(platform::ClaimInstance(instance, third));
}

TEST_F(SceneInstanceTest, ASceneInstanceKeepsItsRootAcrossSceneLoads) {
    GameObject& root = world.CreateObject("Managers");
    Manager& manager = world.CreateObject("Sound", &root).AddComponent<Manager>();
    ASSERT_TRUE(platform::ClaimSceneInstance(instance, manager));
    EXPECT_TRUE(world.IsPersistent(root));
    Manager& copy = world.CreateObject("SoundAgain").AddComponent<Manager>();
    EXPECT_FALSE(platform::ClaimSceneInstance(instance, copy));
    EXPECT_FALSE(world.IsPersistent(copy.GetGameObject()));
}

}  // namespace
