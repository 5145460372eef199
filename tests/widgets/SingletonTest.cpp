// Singleton<T>: finding or making the one instance, the duplicate and quitting rules, and their log lines.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/HeadlessWorld.h"
#include "support/LogGuard.h"
#include "widgets/Singleton.h"

// At file scope, so that its type name reads as written.
class ProbeManager : public Singleton<ProbeManager> {
  public:
    // The counters are static, so they can still be read after the instance that raised them has
    // been destroyed.
    void Initialize() override { ++initialized; }
    void Deinitialize() override { ++deinitialized; }
    static inline int initialized = 0;
    static inline int deinitialized = 0;
};

namespace {

// The singleton's state is static and would outlive the world of a single test, so it is reset on
// both sides of each one.
class SingletonTest : public testing::Test {
  protected:
    void SetUp() override {
        ProbeManager::ResetSingleton();
        // Zeroed after the reset, so nothing the reset sets off is counted in the test.
        ProbeManager::initialized = 0;
        ProbeManager::deinitialized = 0;
    }
    // Runs while the world still exists, since members are destroyed after TearDown.
    void TearDown() override { ProbeManager::ResetSingleton(); }
    testsupport::HeadlessWorld mHeadless;
    platform::World& world = mHeadless.world();
};

TEST_F(SingletonTest, MadeOnFirstUseUnderTheHolderAndInitializedOnce) {
    platform::GameObject& holder = world.CreateObject("GlobalManagers");
    // Puts the holder away from the origin so that the position check below means something: a
    // child left at the world origin would have a local x of -5 instead of 0.
    holder.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    ProbeManager* made = ProbeManager::Instance();
    ASSERT_NE(made, nullptr);
    // The second call must return the same object without another Initialize, hence the count of
    // 1.
    EXPECT_EQ(ProbeManager::Instance(), made);
    EXPECT_EQ(ProbeManager::initialized, 1);
    EXPECT_TRUE(ProbeManager::IsNotNull());
    platform::GameObject& object = made->GetGameObject();
    EXPECT_EQ(object.Name(), "ProbeManager(Singleton)");
    EXPECT_EQ(object.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(object.GetTransform().LocalPosition(), platform::Vector3{});
    EXPECT_TRUE(testsupport::Logged("[Singleton] An instance of ProbeManager is needed in the scene, so '"));
}

TEST_F(SingletonTest, SceneCopyIsUsedAndASecondCopyRemovesItself) {
    platform::GameObject& placed = world.CreateObject("Placed");
    ProbeManager& first = placed.AddComponent<ProbeManager>();
    platform::GameObject& extra = world.CreateObject("Extra");
    extra.AddComponent<ProbeManager>();
    const platform::Ref<platform::GameObject> extraHandle(&extra);
    // The extra copy removes itself during this step, so it is watched through a reference rather
    // than a pointer.
    world.Step();
    EXPECT_EQ(ProbeManager::Instance(), &first);
    EXPECT_FALSE(extraHandle) << "the second copy removed itself";
    EXPECT_EQ(ProbeManager::initialized, 1) << "Initialize waits for the first Instance call";
}

TEST_F(SingletonTest, MoreThanOneLiveCopyIsAnErrorAndNothingIsMade) {
    // Inactive objects have not run their creation handler, so neither copy claimed the instance.
    for (const char* name : {"A", "B"}) {
        platform::GameObject& object = world.CreateObject(name);
        object.SetActive(false);
        object.AddComponent<ProbeManager>();
    }
    testsupport::ExpectLogErrors errors;
    // With two candidates and no claimed instance, the lookup refuses to choose and returns null
    // with one logged error.
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_TRUE(
        testsupport::Logged("[Singleton] Something went really wrong  - there should never be more than 1 "
                            "singleton! Reopening the "
                            "scene might fix it."));
    // The search includes inactive objects. Finding exactly two shows that no third was made and
    // neither existing copy was removed.
    EXPECT_EQ(world.FindObjectsOfType<ProbeManager>(true).size(), 2u);
}

TEST_F(SingletonTest, DestroyedInstanceIsNotMadeAgainUntilReset) {
    ProbeManager* made = ProbeManager::Instance();
    EXPECT_TRUE(world.IsPersistent(made->GetGameObject()));
    world.Destroy(made->GetGameObject());
    // Destruction takes effect in the step, so the deinitialize count is read after it.
    world.Step();
    EXPECT_EQ(ProbeManager::deinitialized, 1);
    EXPECT_TRUE(testsupport::Logged("[Singleton] Destroy: ProbeManager(Singleton)"));
    // Once its instance has been destroyed, the singleton refuses to make another, so late calls
    // during shutdown get null instead of a fresh object.
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_TRUE(testsupport::Logged(
        "[Singleton] Instance 'ProbeManager' already destroyed on application quit. Won't create again!"));

    ProbeManager::ResetSingleton();
    EXPECT_NE(ProbeManager::Instance(), nullptr);
    // One Initialize for each of the two instances made. The refused call in between added none.
    EXPECT_EQ(ProbeManager::initialized, 2);
}

}  // namespace
