// Trigger contacts: once per entry, again after leaving, the layer matrix, and listeners that destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/PhysicsHelpers.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::Collider;
using platform::GameObject;
using platform::PhysicsSystem;
using platform::Vector3;

/// Writes "<object> enter <other>" and "<object> exit <other>" into a shared journal.
class ContactLog : public platform::Component, public platform::TriggerListener {
  public:
    explicit ContactLog(std::vector<std::string>* journal) : mJournal(journal) {}
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

  private:
    void Note(const char* what, Collider& other) {
        mJournal->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
    std::vector<std::string>* mJournal;
};

/// A weapon that destroys whatever it touches at once, as a killing blow would.
class Destroyer : public platform::Component, public platform::TriggerListener {
  public:
    void OnTriggerEnter(Collider& other) override {
        ++mHits;
        GetWorld().DestroyImmediate(other.GetGameObject());
    }
    int mHits = 0;
};

constexpr int PLAYER_WEAPON = 13;
constexpr int ENEMY = 9;
constexpr int PLAYER_TOWER = 10;
constexpr int ENEMY_TOWER = 11;

class TriggerContactTest : public testing::Test {
  protected:
    GameObject& Logged(Collider& c) {
        c.GetGameObject().AddComponent<ContactLog>(&journal);
        return c.GetGameObject();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }
    using Lines = std::vector<std::string>;

    std::vector<std::string> journal;  // outlives the world
    testsupport::HeadlessWorld mHeadless;
    platform::World& world = mHeadless.world();
    PhysicsSystem& physics = world.System<PhysicsSystem>();
};

TEST_F(TriggerContactTest, EnterIsToldOncePerEntryToBothSidesAndAgainAfterLeaving) {
    GameObject& sword = Logged(physicstest::AddSphere(world, "Sword", {5, 0, 0}, 0.5f, PLAYER_WEAPON, true));
    Logged(physicstest::AddSphere(world, "Orc", {0, 0, 0}, 0.5f, ENEMY));
    world.Step();
    EXPECT_TRUE(Take().empty());

    sword.GetTransform().SetPosition({0.9f, 0, 0});
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Sword enter Orc", "Orc enter Sword"}));
    mHeadless.StepFrames(5);  // staying inside says nothing more
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.ContactCount(), 1u);

    sword.GetTransform().SetPosition({5, 0, 0});
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Sword exit Orc", "Orc exit Sword"}));
    sword.GetTransform().SetPosition({1.0f, 0, 0});  // touching counts
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Sword enter Orc", "Orc enter Sword"}));
}

TEST_F(TriggerContactTest, TheLayerMatrixDecidesWhichTowersAWeaponTouches) {
    physics.SetLayerCollision(PLAYER_WEAPON, PLAYER_TOWER, false);
    EXPECT_FALSE(physics.LayersCollide(PLAYER_TOWER, PLAYER_WEAPON));  // both ways
    EXPECT_TRUE(physics.LayersCollide(PLAYER_WEAPON, ENEMY_TOWER));
    Logged(physicstest::AddSphere(world, "Sword", {0, 0, 0}, 1.0f, PLAYER_WEAPON, true));
    Logged(physicstest::AddBox(world, "OwnPortal", {1, 0, 0}, {1, 1, 1}, PLAYER_TOWER));
    Logged(physicstest::AddBox(world, "EnemyPortal", {-1, 0, 0}, {1, 1, 1}, ENEMY_TOWER));
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Sword enter EnemyPortal", "EnemyPortal enter Sword"}));

    physics.SetLayerCollision(PLAYER_WEAPON, PLAYER_TOWER, true);
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Sword enter OwnPortal", "OwnPortal enter Sword"}));
}

TEST_F(TriggerContactTest, OnlyPairsWithATriggerOnDifferentObjectsMakeContacts) {
    Logged(physicstest::AddSphere(world, "Solid1", {0, 0, 0}, 1.0f));
    Logged(physicstest::AddSphere(world, "Solid2", {0.5f, 0, 0}, 1.0f));
    world.Step();
    EXPECT_TRUE(Take().empty());  // two solid colliders never report

    GameObject& both = Logged(physicstest::AddSphere(world, "Both", {20, 0, 0}, 1.0f, 0, true));
    both.AddComponent<platform::BoxCollider>().mIsTrigger = true;  // its own two shapes never meet
    Logged(physicstest::AddSphere(world, "Zone", {21, 0, 0}, 1.0f, 0, true));
    world.Step();
    // A pair of triggers is one contact; Both has two colliders touching Zone, hence two of each.
    EXPECT_EQ(Take(), (Lines{"Both enter Zone", "Zone enter Both", "Both enter Zone", "Zone enter Both"}));
    EXPECT_EQ(physics.ContactCount(), 2u);
}

TEST_F(TriggerContactTest, ASwitchedOffColliderLeavesSilentlyAndEntersAgainWhenBack) {
    auto& sword = physicstest::AddSphere(world, "Sword", {0, 0, 0}, 1.0f, PLAYER_WEAPON, true);
    Logged(sword);
    auto& orc = physicstest::AddSphere(world, "Orc", {0.5f, 0, 0}, 1.0f, ENEMY);
    Logged(orc);
    world.Step();
    EXPECT_EQ(Take().size(), 2u);

    orc.SetEnabled(false);
    world.Step();
    EXPECT_TRUE(Take().empty());
    orc.SetEnabled(true);
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Sword enter Orc", "Orc enter Sword"}));

    // A disabled listener hears nothing, the other side still does.
    sword.GetGameObject().GetComponent<ContactLog>()->SetEnabled(false);
    orc.GetGameObject().SetActive(false);
    world.Step();
    orc.GetGameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Orc enter Sword"}));

    world.Destroy(orc.GetGameObject());
    world.Step();
    world.Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(TriggerContactTest, AListenerThatDestroysWhatItTouchesIsSafe) {
    auto& blade = physicstest::AddSphere(world, "Blade", {0, 0, 0}, 2.0f, PLAYER_WEAPON, true);
    auto& destroyer = blade.GetGameObject().AddComponent<Destroyer>();
    for (int i = 0; i < 4; ++i) {
        Logged(physicstest::AddSphere(world, "Orc" + std::to_string(i), {0.5f * static_cast<float>(i), 0, 0},
                                      0.5f, ENEMY));
    }
    world.Step();
    EXPECT_EQ(destroyer.mHits, 4);
    // The blade hears first; each orc is struck down before its turn to hear the blade comes.
    EXPECT_TRUE(Take().empty());
    world.Step();
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(TriggerContactTest, AFieldWithoutTriggersFindsContactsOnceOneBecomesATriggerAndEndsThemAfter) {
    // Frames with no trigger at all, then the shield turns into one, then back: the pair that touched
    // all along is told of its entry and of its end.
    Collider& shield = physicstest::AddSphere(world, "Shield", {0, 0, 0}, 0.5f, PLAYER_WEAPON);
    Logged(shield);
    Logged(physicstest::AddSphere(world, "Orc", {0.5f, 0, 0}, 0.5f, ENEMY));
    GameObject& wolf = Logged(physicstest::AddSphere(world, "Wolf", {9, 0, 0}, 0.5f, ENEMY));
    mHeadless.StepFrames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.ContactCount(), 0u);

    shield.mIsTrigger = true;
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Shield enter Orc", "Orc enter Shield"}));

    shield.mIsTrigger = false;
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Shield exit Orc", "Orc exit Shield"}));
    EXPECT_EQ(physics.ContactCount(), 0u);
    wolf.GetTransform().SetPosition({-9, 0, 0});
    mHeadless.StepFrames(3);
    EXPECT_TRUE(Take().empty());
    // Queries still see where everything stands now, trigger pass or not.
    EXPECT_TRUE(physics.OverlapSphere({9, 0, 0}, 1.0f, platform::LayerMask::Of({ENEMY})).empty());
    std::vector<Collider*> near = physics.OverlapSphere({-9, 0, 0}, 1.0f, platform::LayerMask::Of({ENEMY}));
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->GetGameObject().Name(), "Wolf");
}

}  // namespace
