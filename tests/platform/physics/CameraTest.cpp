// The camera: the aiming ray through the screen centre, screen orientation, and the screen/world round trip.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Camera.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::Camera;
using platform::CameraRig;
using platform::GameObject;
using platform::PhysicsSystem;
using platform::Ray;
using platform::Vector2;
using platform::Vector3;

// Higher than wide, so mixing up width and height changes the results: width over height is
// 0.5625.
constexpr Vector2 PORTRAIT{1080.0f, 1920.0f};

/// Distance from a point to the line of a ray.
float DistanceToRay(const Ray& ray, Vector3 p) {
    // With a direction of length 1, the dot product is the distance along the ray, and taking that
    // part away leaves the offset across it. For a ray from the origin along z and p at (3, 0, 5),
    // 5 is taken off along z and 3 remains. Points behind the origin measure the same, as this is
    // the whole line.
    const Vector3 d = ray.direction.Normalized();
    const Vector3 v = p - ray.origin;
    return (v - d * Vector3::Dot(v, d)).Magnitude();
}

class CameraTest : public testing::Test {
  protected:
    /// A battlefield camera high behind the player's side, looking down at `target`.
    Camera& MakeCamera(const std::string& name, Vector3 position, Vector3 target) {
        GameObject& o = world.CreateObject(name);
        // The position comes first, since LookAt turns the object from where it stands towards the
        // target.
        o.GetTransform().SetPosition(position);
        o.GetTransform().LookAt(target);
        return o.AddComponent<Camera>();
    }

    testsupport::HeadlessWorld mHeadless;
    // Bound to the world inside mHeadless, so it must stay declared after it: members are
    // initialised in the order of declaration.
    platform::World& world = mHeadless.world();
};

TEST_F(CameraTest, TheRayThroughTheScreenCentreHitsTheGroundWhereTheCameraLooks) {
    // All targets lie at height 0, so the point where the centre ray meets the ground is the
    // target itself.
    const Vector3 looks[] = {{0, 0, 10}, {4, 0, 25}, {-7, 0, -3}};
    for (const Vector3& target : looks) {
        Camera& cam = MakeCamera("Main Camera", {0, 22, -12}, target);
        const Ray ray = cam.ScreenPointToRay({PORTRAIT.x / 2, PORTRAIT.y / 2}, PORTRAIT);
        const auto ground = PhysicsSystem::RaycastGround(ray, 200.0f);
        ASSERT_TRUE(ground);
        EXPECT_NEAR(ground->x, target.x, 1e-3f);
        EXPECT_NEAR(ground->z, target.z, 1e-3f);
        // Destroyed at once, so that cameras of the same name don't pile up in the world from one
        // target to the next.
        world.DestroyImmediate(cam.GetGameObject());
    }
}

TEST_F(CameraTest, ScreenOriginIsTopLeftWithYDownAndAVerticalFieldOfView) {
    CameraRig rig;  // at the origin, looking along +z
    rig.fieldOfView = 60.0f;
    const float depth = 10.0f;
    // The field of view spans the full height, so half of it, 30 degrees, reaches the top edge: 10
    // * tan(30) is about 5.77. The half width follows from the screen's shape, 5.77 * 1080 / 1920,
    // about 3.25.
    const float up = depth * std::tan(30.0f * platform::DEG2RAD);
    const float side = up * PORTRAIT.x / PORTRAIT.y;
    struct Case {
        Vector3 world;
        Vector2 screen;
    };
    const Case cases[] = {
        {{0, 0, depth}, {540, 960}},        {{0, up, depth}, {540, 0}},  // top edge
        {{0, -up, depth}, {540, 1920}},                                  // bottom edge
        {{-side, up, depth}, {0, 0}},                                    // top-left corner
        {{side, -up, depth}, {1080, 1920}},                              // bottom-right corner
    };
    for (const Case& c : cases) {
        const Vector3 s = rig.WorldToScreenPoint(c.world, PORTRAIT);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f);
        EXPECT_NEAR(s.y, c.screen.y, 0.05f);
        // The z result is the depth along the view direction and not the distance: the corners are
        // about 12 away from the camera and still give 10.
        EXPECT_NEAR(s.z, depth, 1e-4f);
    }
    EXPECT_LT(rig.WorldToScreenPoint({0, 0, -5}, PORTRAIT).z, 0.0f);  // behind
}

TEST_F(CameraTest, WorldToScreenAndBackAgreeForATurnedCamera) {
    Camera& cam = MakeCamera("Cam", {3, 18, -9}, {0, 0, 12});
    cam.mFieldOfView = 45.0f;
    cam.mNearClipPlane = 0.5f;
    const Vector3 points[] = {{0, 0, 12}, {-6, 0, 20}, {5, 1.5f, 2}, {0, 0, 40}, {-2, 3, -1}};
    for (const Vector3& p : points) {
        const Vector3 screen = cam.WorldToScreenPoint(p, PORTRAIT);
        // A point behind the camera has no place on the screen to come back from, so the round
        // trip needs a positive depth.
        ASSERT_GT(screen.z, 0.0f);
        const Ray ray = cam.ScreenPointToRay({screen.x, screen.y}, PORTRAIT);
        EXPECT_NEAR(DistanceToRay(ray, p), 0.0f, 1e-3f);
        // Needed beside the distance check, which would also accept a point on the line behind the
        // ray's origin.
        EXPECT_GT(Vector3::Dot(ray.direction, p - ray.origin), 0.0f);  // ahead, not behind
        // Uses all three values: x and y choose the ray, and the depth in z chooses the point on
        // it.
        const Vector3 back = cam.ScreenToWorldPoint(screen, PORTRAIT);
        EXPECT_NEAR(Vector3::Distance(back, p), 0.0f, 1e-3f);
    }
    // The ray starts on the near plane.
    const Ray centre = cam.ScreenPointToRay({540, 960}, PORTRAIT);
    // Only the centre ray runs straight along the view direction, so there the distance to the
    // camera equals the near plane's 0.5; towards the edges it would be longer.
    EXPECT_NEAR(Vector3::Distance(centre.origin, cam.GetTransform().Position()), 0.5f, 1e-4f);
}

// Cameras are added in rising order of precedence, and each must take over from the one before.
// With none there is no main camera, and a lone camera serves whatever its name.
TEST_F(CameraTest, TheMainCameraIsTheTaggedOneThenTheOneByName) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& other = MakeCamera("Preview", {0, 5, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(world), &other);
    Camera& named = MakeCamera("Main Camera", {0, 5, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(world), &named);
    Camera& tagged = MakeCamera("Battle Camera", {0, 5, 0}, {0, 0, 1});
    tagged.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &tagged);
    // The tag is still set, but a disabled camera is passed over and the choice falls back to the
    // name.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &named);
}

}  // namespace
