// The battle camera: the front line it looks at, how it eases there, and drags that hold it.
#include <gtest/gtest.h>

#include "battle/CharactorBehavior.h"
#include "campaign/CampaignFixture.h"
#include "campaign/FrontLineCamera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Camera.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Screen.h"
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

TEST_F(FrontLineCameraTest, ItSnapsOnceThenEasesAndADragHoldsItAWhile) {
    CharactorBehavior& player = Unit(CELL, {0.0f, 0.0f, 10.0f});
    Unit(VIRUS, {0.0f, 0.0f, 30.0f});
    FrontLineCamera& camera = Follow();
    mField.StepFrames(1);
    EXPECT_FLOAT_EQ(camera.Focus().z, 20.0f);
    EXPECT_NEAR(Centre().z, 20.0f, 0.01f) << "the camera looks at its focus";

    testsupport::BattleField::Place(player, {0.0f, 0.0f, 26.0f});
    mField.StepSeconds(0.3f);
    EXPECT_GT(camera.Focus().z, 20.0f);
    EXPECT_LT(camera.Focus().z, 27.5f) << "eases, does not jump";
    mField.StepSeconds(4.0f);
    EXPECT_NEAR(camera.Focus().z, 28.0f, 0.01f);

    // A drag of a quarter of the screen's width pulls the field back by a quarter of the pan range.
    platform::ui::PointerEventData drag;
    drag.delta = {0.0f, -0.25f * static_cast<float>(platform::Screen::Width())};
    drag.dragging = true;
    mField.world().System<platform::ui::InputRouter>().onWorldPointerDrag.Invoke(drag);
    const float dragged = 28.0f - 0.25f * camera.mPanUnitsPerScreen;
    EXPECT_NEAR(camera.Focus().z, dragged, 0.01f);
    mField.StepSeconds(camera.mResumeSeconds - 0.2f);
    EXPECT_NEAR(camera.Focus().z, dragged, 0.01f) << "no follow while the player drags";
    mField.StepSeconds(5.0f);
    EXPECT_NEAR(camera.Focus().z, 28.0f, 0.05f);
    EXPECT_NEAR(Centre().z, 28.0f, 0.05f);
}

TEST_F(FrontLineCameraTest, ArmiesFarApartKeepThePlayersTroopsInView) {
    Unit(CELL, {0.0f, 0.0f, 0.0f});
    Unit(VIRUS, {0.0f, 0.0f, 60.0f});
    FrontLineCamera& camera = Follow();
    mField.StepFrames(1);
    EXPECT_FLOAT_EQ(FrontLineCamera::FrontLine(mField.world())->z, 30.0f);
    EXPECT_FLOAT_EQ(camera.Focus().z, camera.mMaxLead);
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

TEST_F(CampaignTest, TheBattleCameraLooksAtThePlayersPortalsUntilTroopsAreOut) {
    OpenBattle(1);
    platform::GameObject* main = World().Find("Main Camera");
    ASSERT_NE(main->GetComponent<FrontLineCamera>(), nullptr);
    Vector3 home;
    for (CharSpawner* portal : PlayerPortals()) home += portal->GetTransform().Position();
    home = home / static_cast<float>(PlayerPortals().size());
    EXPECT_NEAR(main->GetComponent<FrontLineCamera>()->Focus().z, home.z, 0.01f);
    Play().StartBattle();
    StepSeconds(10.0f);
    EXPECT_GT(main->GetComponent<FrontLineCamera>()->Focus().z, home.z + 5.0f) << "off to the fighting";
}

}  // namespace
