// Overlap and ray tests between spheres and turned boxes.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsHelpers.h"
#include "platform/physics/Shapes.h"

namespace {

using platform::OrientedBox;
using platform::Quaternion;
using platform::Ray;
using platform::Sphere;
using platform::Vector3;
namespace shapes = platform::shapes;

// Checks shape overlap and ray casts on geometry small enough to work out by hand, then on random
// boxes. Cube builds boxes turned about the vertical axis for the fixed cases, while Inside gives
// an independent point test, which the random trials use to prove that two boxes share space
// before Overlap is asked. No world is created, so the shape functions are called directly.
OrientedBox Cube(Vector3 center, float yawDegrees, float half = 0.5f) {
    return {center, {half, half, half}, Quaternion::Euler(0, yawDegrees, 0)};
}

bool Inside(const OrientedBox& b, Vector3 p) {
    // Undoing the rotation puts the offset in the box's own axes, where each coordinate is checked
    // against its half extent. Points on the surface count as inside.
    const Vector3 local = b.rotation.Inverse() * (p - b.center);
    return std::fabs(local.x) <= b.halfExtents.x && std::fabs(local.y) <= b.halfExtents.y &&
           std::fabs(local.z) <= b.halfExtents.z;
}

TEST(ShapesTest, HandPickedPairs) {
    struct Case {
        const char* what;
        OrientedBox a;
        OrientedBox b;
        bool overlap;
    };
    // A cube of half size 0.5 turned by 45 degrees reaches about 0.707 along x. Against an
    // unturned one the limit is 0.5 + 0.707 = 1.207, so 1.1 overlaps and 1.25 does not; with both
    // turned it is 1.414, so 1.3 overlaps. The diagonal pair is 1.414 apart along a face normal,
    // where the two reach only 0.5 each.
    const Case boxes[] = {
        {"apart along x", Cube({0, 0, 0}, 0), Cube({1.1f, 0, 0}, 0), false},
        {"touching faces", Cube({0, 0, 0}, 0), Cube({1.0f, 0, 0}, 0), true},
        {"a turned corner reaches over", Cube({0, 0, 0}, 0), Cube({1.1f, 0, 0}, 45), true},
        {"a turned corner falls short", Cube({0, 0, 0}, 0), Cube({1.25f, 0, 0}, 45), false},
        {"diagonal neighbours, both turned", Cube({0, 0, 0}, 45), Cube({1.0f, 0, 1.0f}, 45), false},
        {"side by side, both turned", Cube({0, 0, 0}, 45), Cube({1.3f, 0, 0}, 45), true},
        {"above each other", Cube({0, 0, 0}, 30), Cube({0, 1.2f, 0}, 10), false},
    };
    for (const Case& c : boxes) {
        EXPECT_EQ(shapes::Overlap(c.a, c.b), c.overlap) << c.what;
        // The answer must not depend on which box comes first.
        EXPECT_EQ(shapes::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
    EXPECT_TRUE(shapes::Overlap(Sphere{{0, 0, 0}, 1}, Sphere{{2, 0, 0}, 1}));  // touching
    EXPECT_FALSE(shapes::Overlap(Sphere{{0, 0, 0}, 1}, Sphere{{2.01f, 0, 0}, 1}));
    // A ball beside a cube's face: clear of the face, reached by a corner once the cube turns.
    EXPECT_FALSE(shapes::Overlap(Sphere{{1.1f, 0, 0}, 0.5f}, Cube({0, 0, 0}, 0)));
    // The turned corner is at about 0.707 and the ball begins at 1.1 - 0.5 = 0.6. Unturned, the
    // face at 0.5 stays clear of it.
    EXPECT_TRUE(shapes::Overlap(Sphere{{1.1f, 0, 0}, 0.5f}, Cube({0, 0, 0}, 45)));
}

TEST(ShapesTest, BoxesSharingAPointAlwaysOverlap) {
    // Sample points of one box: whenever one lies in the other, the test must say they overlap.
    physicstest::Dice dice(5);
    int sharing = 0;
    for (int trial = 0; trial < 400; ++trial) {
        auto randomBox = [&dice] {
            return OrientedBox{{dice.Range(-1, 1), dice.Range(-1, 1), dice.Range(-1, 1)},
                               {dice.Range(0.1f, 1), dice.Range(0.1f, 1), dice.Range(0.1f, 1)},
                               Quaternion::Euler(dice.Range(0, 360), dice.Range(0, 360), dice.Range(0, 360))};
        };
        const OrientedBox a = randomBox();
        const OrientedBox b = randomBox();
        bool shared = false;
        for (int i = 0; i < 300 && !shared; ++i) {
            // Picks a point in a's own axes, within its half extents, and the next statement turns
            // it into world space.
            const Vector3 local{dice.Range(-1, 1) * a.halfExtents.x, dice.Range(-1, 1) * a.halfExtents.y,
                                dice.Range(-1, 1) * a.halfExtents.z};
            shared = Inside(b, a.center + a.rotation * local);
        }
        // Finding no common point in 300 samples does not prove the boxes apart, so such a trial
        // gives no verdict.
        if (!shared) continue;
        ++sharing;
        ASSERT_TRUE(shapes::Overlap(a, b)) << "trial " << trial;
    }
    // Without enough overlapping pairs the assertion above would hardly run and the test would
    // pass while proving nothing.
    EXPECT_GT(sharing, 50);
}

TEST(ShapesTest, RaysEnterFromOutsideOnly) {
    platform::WorldShape box;
    box.kind = platform::ShapeKind::Box;
    // Half size 1 around z = 10 puts the near face at 9; the quarter turn leaves the cube's
    // outline unchanged.
    box.box = Cube({0, 0, 10}, 90, 1.0f);
    const Ray towards{{0, 0, 0}, {0, 0, 1}};
    const auto hit = shapes::Cast(towards, box, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(shapes::Cast(towards, box, 8.0f));
    EXPECT_FALSE(shapes::Cast({{0, 0, 10}, {0, 0, 1}}, box, 100.0f));  // from inside
    EXPECT_FALSE(shapes::Cast({{0, 0, 20}, {0, 0, 1}}, box, 100.0f));  // pointing away
    EXPECT_FALSE(shapes::Cast({{0, 2, 0}, {0, 0, 1}}, box, 100.0f));   // passing above

    platform::WorldShape ball;
    // The kind is not set here, so the cast relies on a new WorldShape being a sphere. The near
    // surface is at 10 - 2 = 8.
    ball.sphere = {{0, 0, 10}, 2.0f};
    const auto ballHit = shapes::Cast(towards, ball, 100.0f);
    ASSERT_TRUE(ballHit);
    EXPECT_NEAR(ballHit->distance, 8.0f, 1e-4f);
    EXPECT_FALSE(shapes::Cast({{0, 0, 10}, {0, 0, 1}}, ball, 100.0f));
}

}  // namespace
