// The field camera: the default view's projection, the front line it follows, drags, and the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/fx/FieldRoles.h"
#include "platform/fx/Figure.h"
#include "platform/physics/Camera.h"
#include "platform/render/FieldCamera.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/View.h"

namespace {

using platform::CameraRig;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using platform::render::FieldCamera;
using platform::render::View;

// Checks the field camera at three levels. Pure projection tests build a View around a fixed focus
// and compare its pixels, depths and ground hits with known geometry and with the CameraRig it
// holds. The front line tests place tagged figures in a world and read the point between the two
// sides. The last tests step that world, so that the FieldCamera system turns the front line into
// a focus and a followed main camera takes its place from it.
constexpr Vector2 SCREEN{540.0f, 960.0f};

View DefaultView(Vector3 focus) {
    return View(View::LookingAt(focus, 55.0f, 30.0f, 40.0f, SCREEN), SCREEN);
}

// The focus lands in the middle of the 540 by 960 screen. Thirty units fill the 540 pixels, which
// makes 18 pixels per unit at that depth, so a point 15 units to the side lies 270 pixels from the
// centre, right on the edge.
TEST(FieldView, ThirtyUnitsAcrossTheScreenAtTheFocus) {
    const View view = DefaultView({0.0f, 0.0f, 40.0f});
    const auto centre = view.Project({0.0f, 0.0f, 40.0f});
    const auto left = view.Project({-15.0f, 0.0f, 40.0f});
    const auto right = view.Project({15.0f, 0.0f, 40.0f});
    ASSERT_TRUE(centre && left && right);
    EXPECT_NEAR(centre->pixel.x, 270.0f, 0.5f);
    EXPECT_NEAR(centre->pixel.y, 480.0f, 0.5f);
    EXPECT_NEAR(left->pixel.x, 0.0f, 0.5f);
    EXPECT_NEAR(right->pixel.x, 540.0f, 0.5f);
    // Up the field is up the screen, and things far away are smaller.
    const auto far = view.Project({0.0f, 0.0f, 60.0f});
    ASSERT_TRUE(far);
    EXPECT_LT(far->pixel.y, centre->pixel.y);
    EXPECT_LT(view.PixelsPerUnit(far->depth), view.PixelsPerUnit(centre->depth));
    // The camera looks down at 55°: its height over its distance behind the focus is tan 55°.
    const Vector3 eye = view.Rig().position;
    // The focus lies on the ground at z 40 and the eye sits at a smaller z, so 40 minus eye.z is
    // the horizontal leg of the triangle and eye.y the vertical one.
    EXPECT_NEAR(eye.y / (40.0f - eye.z), std::tan(55.0f * platform::DEG2RAD), 1e-3f);
}

TEST(FieldView, AgreesWithTheCameraRigAndItsGroundRays) {
    const View view = DefaultView({2.0f, 0.0f, 10.0f});
    const CameraRig& rig = view.Rig();
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{-8, 1.7f, 25}, Vector3{6, 0, -5}, Vector3{0, 3, 60}}) {
        const auto mine = view.Project(p);
        const Vector3 theirs = rig.WorldToScreenPoint(p, SCREEN);
        ASSERT_TRUE(mine);
        EXPECT_NEAR(mine->pixel.x, theirs.x, 0.01f);
        EXPECT_NEAR(mine->pixel.y, theirs.y, 0.01f);
        EXPECT_NEAR(mine->depth, theirs.z, 1e-3f);
        // Only points on the ground can make the round trip. The ray through a raised point's
        // pixel goes on past it and meets the ground somewhere else.
        if (p.y == 0.0f) {
            const std::optional<Vector3> back = view.GroundAt(mine->pixel);
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->x, p.x, 1e-2f);
            EXPECT_NEAR(back->z, p.z, 1e-2f);
        }
    }
    // One unit behind the eye there is no pixel to give, so Project must return empty instead of a
    // mirrored point.
    EXPECT_FALSE(view.Project(rig.position - rig.rotation * Vector3::Forward()));
}

class FrontLineTest : public rendertest::RenderTest {
  protected:
    // The kind serves both as the object's name and as the figure's mKind, and the tag sets the
    // side. The world owns the object; the reference lets a test move it later.
    GameObject& Unit(const char* tag, Vector3 at, const char* kind = "spearman") {
        GameObject& o = World().CreateObject(kind);
        o.SetTag(tag);
        o.GetTransform().SetPosition(at);
        o.AddComponent<platform::Figure>().mKind = kind;
        return o;
    }
};

TEST_F(FrontLineTest, MeanOfTheForemostUnitsOfBothSides) {
    // Player units at z 0..12 (the five foremost at 4..12 average 8); enemies at 30..42 (the five
    // nearest at 30..38 average 34). Portals behind both lines do not count while units are out.
    for (int i = 0; i < 7; ++i) Unit(BLUE, {0.0f, 0.0f, 2.0f * static_cast<float>(i)});
    for (int i = 0; i < 7; ++i) Unit(RED, {4.0f, 0.0f, 30.0f + 2.0f * static_cast<float>(i)});
    Unit(BLUE, {0.0f, 0.0f, -12.0f}, GATE);
    Unit(RED, {0.0f, 0.0f, 100.0f}, GATE);
    const auto front = platform::render::FrontLine(World());
    ASSERT_TRUE(front);
    // Each side is averaged first and the two averages are then halved, giving z 21 here and x (0
    // + 4) / 2 = 2.
    EXPECT_FLOAT_EQ(front->z, (8.0f + 34.0f) * 0.5f);
    EXPECT_FLOAT_EQ(front->x, 2.0f);
}

TEST_F(FrontLineTest, PortalsStandInForASideWithNoUnitsAndNothingMeansNoLine) {
    EXPECT_FALSE(platform::render::FrontLine(World()));
    Unit(BLUE, {0.0f, 0.0f, -12.0f}, GATE);
    Unit(RED, {0.0f, 0.0f, 100.0f}, GATE);
    const auto portalsOnly = platform::render::FrontLine(World());
    ASSERT_TRUE(portalsOnly);
    EXPECT_FLOAT_EQ(portalsOnly->z, 44.0f);
    Unit(RED, {0.0f, 0.0f, 60.0f});
    EXPECT_FLOAT_EQ(platform::render::FrontLine(World())->z, (-12.0f + 60.0f) * 0.5f);
}

TEST_F(FrontLineTest, TheLineFollowsOnlyTheSidesAndTheStructureTheGameNamed) {
    Unit("Green", {0.0f, 0.0f, 70.0f});
    Unit("", {0.0f, 0.0f, 80.0f}, "");
    EXPECT_FALSE(platform::render::FrontLine(World())) << "no side of the game's";
    Unit(BLUE, {0.0f, 0.0f, 10.0f});
    Unit(RED, {0.0f, 0.0f, 30.0f}, "tower");
    EXPECT_FLOAT_EQ(platform::render::FrontLine(World())->z, 20.0f) << "any other kind is a unit";

    // Before the game names anything the engine follows no side at all.
    platform::FieldRoles::Global() = {};
    // The blue and red figures are still in the world, so the empty result comes from the cleared
    // roles alone.
    EXPECT_FALSE(platform::render::FrontLine(World()));
}

TEST_F(FrontLineTest, FocusSnapsOnceThenEasesAndHoldsAfterADrag) {
    GameObject& player = Unit(BLUE, {0.0f, 0.0f, 10.0f});
    Unit(RED, {0.0f, 0.0f, 30.0f});
    FieldCamera& camera = World().System<FieldCamera>();
    World().Step();
    EXPECT_FLOAT_EQ(camera.Focus().z, 20.0f);

    player.GetTransform().SetPosition({0.0f, 0.0f, 26.0f});
    // The front line is now (26 + 30) / 2 = 28. After 0.3 seconds the focus must have left 20
    // without having arrived.
    World().StepSeconds(0.3f);
    EXPECT_GT(camera.Focus().z, 20.0f);
    EXPECT_LT(camera.Focus().z, 27.9f) << "eases, does not jump";
    World().StepSeconds(4.0f);
    EXPECT_NEAR(camera.Focus().z, 28.0f, 0.01f);

    camera.Pan(-10.0f);
    World().StepSeconds(1.0f);
    // The pan moved the focus from 28 to 18. The front line is still at 28, so without the hold a
    // second of easing would have pulled the focus back.
    EXPECT_NEAR(camera.Focus().z, 18.0f, 0.01f) << "a drag holds the camera a while";
    World().StepSeconds(5.0f);
    EXPECT_NEAR(camera.Focus().z, 28.0f, 0.05f);
}

TEST_F(FrontLineTest, FollowedMainCameraCentresTheFrontLine) {
    Unit(BLUE, {0.0f, 0.0f, 40.0f});
    Unit(RED, {0.0f, 0.0f, 50.0f});
    GameObject& main = World().CreateObject("Main Camera");
    main.AddComponent<platform::Camera>().mFieldOfView = 50.0f;
    main.AddComponent<platform::render::CameraFollow>();
    // One step is enough, because the first focus snaps to the front line at z 45 instead of
    // easing towards it.
    World().Step();
    const Vector3 screen = main.GetComponent<platform::Camera>()->WorldToScreenPoint(
        {0.0f, 0.0f, 45.0f}, platform::Screen::Size());
    EXPECT_NEAR(screen.x, WIDTH * 0.5f, 0.5f);
    EXPECT_NEAR(screen.y, HEIGHT * 0.5f, 0.5f);
    const CameraRig rig = World().System<FieldCamera>().Rig(platform::Screen::Size());
    EXPECT_EQ(rig.fieldOfView, 50.0f);
}

}  // namespace
