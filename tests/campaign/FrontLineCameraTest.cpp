// The battle camera: the front line it looks at, how it eases there, and drags that hold it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>

#include "battle/BossBehavior.h"
#include "battle/CharactorBehavior.h"
#include "battle/EnemyCommanderAI.h"
#include "campaign/BattleAutopilot.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/BossBanner.h"
#include "campaign/CampaignFixture.h"
#include "campaign/FrontLineCamera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Camera.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/BattleFixture.h"

namespace {

using platform::Vector3;

class FrontLineCameraTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::ComponentRegistry::Global().Register<FrontLineCamera>("FrontLineCamera");
        ASSERT_TRUE(mField.BuildSmallField());
    }

    /// A unit that stays where it is put.
    CharactorBehavior& Unit(int side, Vector3 at) {
        CharactorBehavior* unit = mField.Spawn(0, 1, at, testsupport::SpawnOptions::OnSide(side));
        EXPECT_NE(unit, nullptr);
        testsupport::BattleField::Freeze(*unit);
        return *unit;
    }
    FrontLineCamera& Follow() {
        platform::GameObject* camera = mField.world().Find("Main Camera");
        return camera->AddComponent<FrontLineCamera>();
    }
    /// The ground point at the middle of the screen.
    Vector3 Centre() {
        const platform::Camera* camera = platform::Camera::Main(mField.world());
        const platform::Vector2 screen = platform::Screen::Size();
        const platform::Ray ray = camera->ScreenPointToRay(screen * 0.5f, screen);
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }

    testsupport::BattleField mField;
};

TEST_F(FrontLineCameraTest, TheFrontLineIsTheMeanOfTheForemostUnitsOfEachSide) {
    // Player units at z 0..12: the five foremost (4..12) average 8. Enemies at 30..42: the five nearest
    // (30..38) average 34. A dead unit counts for nothing.
    for (int i = 0; i < 7; ++i) Unit(CELL, {0.0f, 0.0f, 2.0f * static_cast<float>(i)});
    for (int i = 0; i < 7; ++i) Unit(VIRUS, {4.0f, 0.0f, 30.0f + 2.0f * static_cast<float>(i)});
    Unit(VIRUS, {4.0f, 0.0f, 14.0f}).OnTakeDame(1000000, {}, false);
    const auto front = FrontLineCamera::FrontLine(mField.world());
    ASSERT_TRUE(front);
    EXPECT_FLOAT_EQ(front->z, (8.0f + 34.0f) * 0.5f);
    EXPECT_FLOAT_EQ(front->x, 2.0f);
}

TEST_F(FrontLineCameraTest, AStragglerFarBehindTheClashDoesNotPullTheFrontBack) {
    // Three troops fight at z 20..22 while a fourth trails at 5; the enemy stands at 24..26, with one of
    // its own lagging at 40.
    for (const float z : {20.0f, 21.0f, 22.0f, 5.0f}) Unit(CELL, {0.0f, 0.0f, z});
    for (const float z : {24.0f, 25.0f, 26.0f, 40.0f}) Unit(VIRUS, {0.0f, 0.0f, z});
    const auto front = FrontLineCamera::FrontLine(mField.world());
    ASSERT_TRUE(front);
    EXPECT_FLOAT_EQ(front->z, (21.0f + 25.0f) * 0.5f);
    const auto foe = FrontLineCamera::EnemyFront(mField.world());
    ASSERT_TRUE(foe);
    EXPECT_FLOAT_EQ(foe->z, 25.0f);
}

TEST_F(FrontLineCameraTest, ItSnapsOnceThenEasesAndADragHoldsItAWhile) {
    CharactorBehavior& player = Unit(CELL, {0.0f, 0.0f, 18.0f});
    Unit(VIRUS, {0.0f, 0.0f, 22.0f});
    FrontLineCamera& camera = Follow();
    mField.StepFrames(1);
    EXPECT_FLOAT_EQ(camera.Focus().z, 20.0f);
    EXPECT_NEAR(Centre().z, 20.0f, 0.01f) << "the camera looks at its focus";

    testsupport::BattleField::Place(player, {0.0f, 0.0f, 24.0f});
    mField.StepSeconds(0.3f);
    EXPECT_GT(camera.Focus().z, 20.0f);
    EXPECT_LT(camera.Focus().z, 22.5f) << "eases, does not jump";
    mField.StepSeconds(4.0f);
    EXPECT_NEAR(camera.Focus().z, 23.0f, 0.01f);

    // A drag of a quarter of the screen's width pulls the field back by a quarter of the pan range.
    platform::ui::PointerEventData drag;
    drag.delta = {0.0f, -0.25f * static_cast<float>(platform::Screen::Width())};
    drag.dragging = true;
    mField.world().System<platform::ui::InputRouter>().onWorldPointerDrag.Invoke(drag);
    const float dragged = 23.0f - 0.25f * camera.mPanUnitsPerScreen;
    EXPECT_NEAR(camera.Focus().z, dragged, 0.01f);
    mField.StepSeconds(camera.mResumeSeconds - 0.2f);
    EXPECT_NEAR(camera.Focus().z, dragged, 0.01f) << "no follow while the player drags";
    mField.StepSeconds(5.0f);
    EXPECT_NEAR(camera.Focus().z, 23.0f, 0.05f);
    EXPECT_NEAR(Centre().z, 23.0f, 0.05f);
}

TEST_F(FrontLineCameraTest, ArmiesFarApartKeepThePlayersTroopsInView) {
    Unit(CELL, {0.0f, 0.0f, 0.0f});
    Unit(VIRUS, {0.0f, 0.0f, 60.0f});
    FrontLineCamera& camera = Follow();
    mField.StepFrames(1);
    EXPECT_FLOAT_EQ(FrontLineCamera::FrontLine(mField.world())->z, 30.0f);
    EXPECT_NEAR(camera.Focus().z, camera.mMaxLead, 1e-4f);
}

TEST_F(FrontLineCameraTest, AnEmptyFieldHasNoFrontLineAndLeavesTheCameraWhereTheSceneHasIt) {
    EXPECT_FALSE(FrontLineCamera::FrontLine(mField.world()));
    Follow();
    const Vector3 before = platform::Camera::Main(mField.world())->GetTransform().Position();
    mField.StepSeconds(1.0f);
    const Vector3 after = platform::Camera::Main(mField.world())->GetTransform().Position();
    EXPECT_NEAR(after.z, before.z, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
}

using campaigntest::CampaignTest;

/// The share of the screen's height down to a world point through the main camera (0 top, 1 bottom).
float HeightShare(platform::World& world, Vector3 p) {
    const platform::Vector2 screen = platform::Screen::Size();
    return platform::Camera::Main(world)->WorldToScreenPoint(p, screen).y / screen.y;
}

/// Between the HUD's top and bottom bars.
bool ClearOfBars(float share) {
    return share >= FrontLineCamera::TOP_BAR_SHARE && share <= 1.0f - FrontLineCamera::BOTTOM_BAR_SHARE;
}

TEST_F(CampaignTest, BeforeTheBattleTheWholeFieldShowsThenTheViewEasesInToTheFighting) {
    OpenBattle(1);
    platform::GameObject* main = World().Find("Main Camera");
    FrontLineCamera* camera = main->GetComponent<FrontLineCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Establishing());
    for (CharSpawner* portal : PlayerPortals()) {
        EXPECT_TRUE(ClearOfBars(HeightShare(World(), portal->GetTransform().Position())));
    }
    for (CharSpawner* portal : EnemyPortals()) {
        const float share = HeightShare(World(), portal->GetTransform().Position());
        EXPECT_TRUE(ClearOfBars(share)) << share;
        EXPECT_LT(share, 0.35f) << "the enemy's portals at the far end";
        // The whole ring (3.2 units tall), not only its foot, stands below the top bar.
        const float top = HeightShare(World(), portal->GetTransform().Position() + Vector3{0.0f, 3.2f, 0.0f});
        EXPECT_TRUE(ClearOfBars(top)) << "the top of an enemy portal at " << top;
    }
    const float wide = camera->CurrentPose().distance;

    Play().StartBattle();
    StepSeconds(0.3f);
    EXPECT_FALSE(camera->Establishing());
    EXPECT_LT(camera->CurrentPose().distance, wide) << "on its way in";
    StepSeconds(3.0f);
    const float battleDistance = battleFraming::DistanceForWidth(camera->mWidthAcross, camera->CurrentLens());
    EXPECT_NEAR(camera->CurrentPose().distance, battleDistance, 0.5f) << "eased in to the battle view";

    Play().RestartBattle();
    StepSeconds(3.0f);
    EXPECT_TRUE(camera->Establishing()) << "a restart shows the field again";
    EXPECT_NEAR(camera->CurrentPose().distance, wide, 1.0f);
}

TEST_F(CampaignTest, ThroughAWholeBattleTheFrontLineStaysInViewClearOfTheHudBars) {
    OpenBattle(3);
    World().Find("GamePlay")->AddComponent<BattleAutopilot>();
    const FrontLineCamera& camera = *World().Find("Main Camera")->GetComponent<FrontLineCamera>();
    StepSeconds(1.0f);
    int seconds = 0;
    int enemyInSight = 0;
    while (seconds < 120 &&
           Battle().GetBattleStep() == BattlefieldComponent::BattlefieldMng::eBattleStep::RUNNING) {
        StepSeconds(1.0f);
        ++seconds;
        const std::optional<Vector3> followed = FrontLineCamera::FollowedFront(World(), camera.mMaxLead);
        ASSERT_TRUE(followed);
        const float share = HeightShare(World(), *followed);
        EXPECT_GT(share, 1.0f / 3.0f - 0.03f)
            << "second " << seconds << ": the front line in the middle third";
        EXPECT_LT(share, 2.0f / 3.0f + 0.03f)
            << "second " << seconds << ": the front line in the middle third";
        // The enemy coming on is in sight whenever it is near enough, and the line between the armies with
        // it.
        const std::optional<Vector3> foe = FrontLineCamera::EnemyFront(World());
        if (foe && foe->z - followed->z <= camera.mObjectiveReach) {
            ++enemyInSight;
            EXPECT_TRUE(ClearOfBars(HeightShare(World(), *foe))) << "second " << seconds << ": the enemy";
            EXPECT_TRUE(ClearOfBars(HeightShare(World(), *FrontLineCamera::FrontLine(World()))))
                << "second " << seconds << ": the line between the armies";
        }
    }
    EXPECT_GT(seconds, 20) << "a real battle was watched";
    EXPECT_GT(enemyInSight, seconds / 2) << "the enemy was in sight most of the battle";
}

/// Where the front line stands before an enemy portal, and whether the portals are still open.
struct PortalReachCase {
    float gap;   ///< world units from the front line to the nearest enemy portal
    bool shut;   ///< the portals have closed
    bool shown;  ///< the view leans to show them
};

/// A battle 10 held still: the portals spawn no more and the only units are frozen ones, the player's
/// and, two units further up the field, the enemy's.
class HeldBattleTest : public CampaignTest {
  protected:
    void Hold(float playerZ) {
        OpenBattle(10);
        Play().StartBattle();
        StepSeconds(3.0f);  // past the initial bursts
        for (CharSpawner* portal : EnemyPortals()) portal->SetSpawnStatus(false);
        for (CharSpawner* portal : PlayerPortals()) portal->SetSpawnStatus(false);
        KillUnits(CELL);
        KillUnits(VIRUS);
        for (const float x : {-1.0f, 1.0f}) {
            Frozen(CELL, {x, 0.0f, playerZ});
            Frozen(VIRUS, {x, 0.0f, playerZ + 2.0f});
        }
    }
    void Frozen(int side, Vector3 at) {
        CharactorBehavior* unit = mField.Spawn(0, 1, at, testsupport::SpawnOptions::OnSide(side));
        ASSERT_NE(unit, nullptr);
        testsupport::BattleField::Freeze(*unit);
    }
    const FrontLineCamera& Camera() { return *World().Find("Main Camera")->GetComponent<FrontLineCamera>(); }
    Vector3 Front() { return *FrontLineCamera::FollowedFront(World(), Camera().mMaxLead); }
};

class PortalReachTest : public HeldBattleTest, public testing::WithParamInterface<PortalReachCase> {};

void PrintTo(const PortalReachCase& c, std::ostream* out) {
    *out << c.gap << " units" << (c.shut ? ", shut" : "");
}

/// The whole ring of a portal (3.2 units tall) between the HUD's bars.
bool PortalInView(platform::World& world, const CharSpawner& portal) {
    const Vector3 foot = portal.GetTransform().Position();
    return ClearOfBars(HeightShare(world, foot)) &&
           ClearOfBars(HeightShare(world, foot + Vector3{0.0f, 3.2f, 0.0f}));
}

TEST_P(PortalReachTest, AnOpenPortalWithinReachShowsWholeWithTheFrontLineInTheMiddleThird) {
    const PortalReachCase& c = GetParam();
    // The front line is the mean of the two sides, one unit up from the player's troops; the portals stand
    // at 104, beyond the enemy's troops.
    Hold(104.0f - c.gap - 1.0f);
    float nearest = 1.0e9f;
    for (CharSpawner* portal : EnemyPortals())
        nearest = std::min(nearest, portal->GetTransform().Position().z);
    ASSERT_NEAR(nearest - Front().z, c.gap, 0.01f);
    if (c.shut) {
        for (CharSpawner* portal : EnemyPortals())
            portal->ActiveSpawnBoot(EnemyCommanderAI::CLOSE_RATE, 0.0f);
    }
    StepSeconds(3.0f);
    const float front = HeightShare(World(), Front());
    EXPECT_GT(front, 1.0f / 3.0f);
    EXPECT_LT(front, 2.0f / 3.0f);
    EXPECT_TRUE(ClearOfBars(HeightShare(World(), *FrontLineCamera::EnemyFront(World())))) << "the enemy";
    if (!c.shown) {
        EXPECT_NEAR(Camera().CurrentPose().pitch, Camera().mPitch, 0.01f) << "the view stays upright";
        return;
    }
    for (CharSpawner* portal : EnemyPortals()) {
        EXPECT_TRUE(PortalInView(World(), *portal))
            << "the portal at x " << portal->GetTransform().Position().x;
    }
}

TEST_F(HeldBattleTest, ABossArrivingNearTheFightIsShownWithTheFrontLine) {
    Hold(EnemyCommanderAI::BOSS_ENTRY.z - 31.0f);
    Battle().mEnemyCommanderAI->mIsReadyToReleaseBoss = 1;
    Battle().mEnemyCommanderAI->ReleaseBoss();
    StepSeconds(Camera().mBossShowSeconds * 0.8f);
    const BossBehavior* boss = nullptr;
    World().ForEachWithTag(VIRUS_TAG, [&boss](platform::GameObject& object) {
        if (const auto* found = object.GetComponent<BossBehavior>()) boss = found;
    });
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(World().Find("MainUI/BossBanner"), nullptr) << "the boss is named";
    // The banner, low on the screen, covers neither the whole boss (4 units tall) nor the front line.
    const float bannerTop = (BossBanner::TOP_OFFSET - BossBanner::HEIGHT * 0.5f) / 1920.0f;
    const Vector3 foot = boss->GetTransform().Position();
    for (const Vector3 p : {foot, foot + Vector3{0.0f, 4.0f, 0.0f}}) {
        const float share = HeightShare(World(), p);
        EXPECT_TRUE(ClearOfBars(share)) << "the boss at " << share;
        EXPECT_LT(share, bannerTop) << "the boss under the banner";
    }
    const float front = HeightShare(World(), Front());
    EXPECT_GT(front, 1.0f / 3.0f) << "the front line";
    EXPECT_LT(front, 2.0f / 3.0f) << "the front line";
    EXPECT_LT(front, bannerTop) << "the front line under the banner";
}

// Far beyond the reach the view keeps its own lean; a shut portal is nothing left to fight for.
INSTANTIATE_TEST_SUITE_P(
    Gaps, PortalReachTest,
    testing::Values(PortalReachCase{39.0f, false, true}, PortalReachCase{32.0f, false, true},
                    PortalReachCase{24.0f, false, true}, PortalReachCase{16.0f, false, true},
                    PortalReachCase{8.0f, false, true}, PortalReachCase{53.0f, false, false},
                    PortalReachCase{23.0f, true, false}));

TEST_F(CampaignTest, AttackingFromTheStartInBattle10ThePortalsShowOnceTheFrontNearsThem) {
    // The army of a player who reaches battle 10 through the campaign, pressing ATTACK at once.
    playerProfile::ArmyProfile& army = mField.Army();
    for (const auto& [troop, level] : {std::pair{0, 4}, {1, 4}, {2, 3}, {3, 1}}) {
        if (!army.GetArmyDefineById(troop)) army.UnlockTroop(troop);
        army.GetArmyDefineById(troop)->ArmyLevel = level;
    }
    playerProfile::PlayerProfile::Instance().SetInitTroopID(1);
    playerProfile::PlayerProfile::Instance().SetTotalInitTroop(8);
    OpenBattle(10);
    auto& pilot = World().Find("GamePlay")->AddComponent<BattleAutopilot>();
    pilot.mPolicy = BattleAutopilot::ePolicy::RUSH;
    const FrontLineCamera& camera = *World().Find("Main Camera")->GetComponent<FrontLineCamera>();
    StepSeconds(1.0f);
    int near = 0;
    for (int halfSeconds = 0; halfSeconds < 300 && Battle().GetBattleStep() == campaigntest::Step::RUNNING;
         ++halfSeconds) {
        StepSeconds(0.5f);
        const Vector3 front = *FrontLineCamera::FollowedFront(World(), camera.mMaxLead);
        for (CharSpawner* portal : EnemyPortals()) {
            if (!portal->IsAlive() || portal->GetTransform().Position().z - front.z > camera.mObjectiveReach)
                continue;
            ++near;
            EXPECT_TRUE(PortalInView(World(), *portal)) << "at " << halfSeconds * 0.5f + 1.0f << " s";
            const float share = HeightShare(World(), front);
            EXPECT_GT(share, 1.0f / 3.0f) << "at " << halfSeconds * 0.5f + 1.0f << " s";
            EXPECT_LT(share, 2.0f / 3.0f) << "at " << halfSeconds * 0.5f + 1.0f << " s";
        }
    }
    EXPECT_GT(near, 20) << "the attack reached the enemy's portals while they were open";
}

TEST_F(CampaignTest, ABossThatEntersIsShownAndNamed) {
    OpenBattle(10);
    FrontLineCamera* camera = World().Find("Main Camera")->GetComponent<FrontLineCamera>();
    platform::GameObject* entered = nullptr;
    camera->onBossEntered.Subscribe([&entered](platform::GameObject& boss) { entered = &boss; });
    Play().StartBattle();
    StepSeconds(5.0f);
    EXPECT_EQ(entered, nullptr);
    // The enemy lets its boss out early.
    Battle().mEnemyCommanderAI->mIsReadyToReleaseBoss = 1;
    Battle().mEnemyCommanderAI->ReleaseBoss();
    StepSeconds(0.2f);
    ASSERT_NE(entered, nullptr) << "the boss came";
    platform::Ref<platform::GameObject> boss(entered);
    platform::GameObject* banner = World().Find("MainUI/BossBanner/Text");
    ASSERT_NE(banner, nullptr) << "a banner names it";
    EXPECT_EQ(banner->GetComponent<platform::ui::Text>()->mText, "BOSS: ORC WARLORD");
    StepSeconds(camera->mBossShowSeconds * 0.8f);
    ASSERT_TRUE(boss);
    const float share = HeightShare(World(), boss->GetTransform().Position());
    EXPECT_TRUE(ClearOfBars(share)) << share;
    StepSeconds(BossBanner::SHOW_SECONDS);
    EXPECT_EQ(World().Find("MainUI/BossBanner"), nullptr) << "the banner goes after a while";
}

TEST(BossBannerTest, EveryBossKindHasAName) {
    const std::pair<const char*, const char*> cases[] = {{"orc_grunt", "BOSS: ORC WARLORD"},
                                                         {"dragon", "BOSS: RED DRAGON"},
                                                         {"jungle_behemoth", "BOSS: JUNGLE BEHEMOTH"},
                                                         {"no_such_kind", "BOSS: THE BOSS"}};
    for (const auto& [kind, text] : cases) EXPECT_EQ(BossBanner::TextFor(kind), text) << kind;
}

}  // namespace
