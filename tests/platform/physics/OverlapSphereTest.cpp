// Overlap-sphere queries against a brute-force check, collider placement, and rays against colliders.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsHelpers.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/HeadlessWorld.h"

namespace {

using physicstest::Dice;
using platform::BoxCollider;
using platform::Collider;
using platform::GameObject;
using platform::LayerMask;
using platform::PhysicsSystem;
using platform::Quaternion;
using platform::QueryTriggers;
using platform::Ray;
using platform::SphereCollider;
using platform::Vector3;

/// Every enabled collider of an active object, in creation order, that the query should return.
std::vector<Collider*> BruteForce(platform::World& world, Vector3 center, float radius, LayerMask mask,
                                  QueryTriggers triggers) {
    std::vector<Collider*> out;
    // Walks all colliders without any spatial index, so the result depends only on the conditions
    // below.
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (!c->IsActiveAndEnabled() || !mask.Contains(c->Layer())) continue;
        if (c->IsTrigger() && triggers == QueryTriggers::Ignore) continue;
        // The shape is computed anew for each query. The overlap test itself is the one ShapesTest
        // checks, so this reference judges which colliders are chosen rather than the geometry.
        if (platform::shapes::Overlap(c->ComputeWorldShape(), platform::Sphere{center, radius}))
            out.push_back(c);
    }
    return out;
}

/// A battlefield of spheres and turned, scaled boxes; some nested, some huge, some switched off.
void Populate(platform::World& world, Dice& dice, int count) {
    std::vector<GameObject*> made;
    for (int i = 0; i < count; ++i) {
        // Any earlier object can be the parent, so chains several levels deep occur and children
        // take on the turns and scales above them.
        GameObject* parent =
            !made.empty() && dice.Chance(20)
                ? made[static_cast<std::size_t>(dice.Int(0, static_cast<int>(made.size()) - 1))]
                : nullptr;
        GameObject& o = world.CreateObject("c" + std::to_string(i), parent);
        // A fifth go on layer 0 and the others on 8 to 11, so each mask of the random test except
        // None has colliders to find.
        o.SetLayer(dice.Chance(20) ? 0 : dice.Int(8, 11));
        // Set in the parent's space, so a child can end up well outside these ranges in the world.
        o.GetTransform().SetLocalPosition({dice.Range(-40, 40), dice.Range(-2, 2), dice.Range(-60, 60)});
        o.GetTransform().SetLocalRotation(
            Quaternion::Euler(dice.Range(0, 360), dice.Range(0, 360), dice.Range(0, 360)));
        const float s = dice.Range(0.5f, 2.0f);
        o.GetTransform().SetLocalScale({s, dice.Range(0.5f, 2.0f), s});
        Collider* c = nullptr;
        if (dice.Chance(50)) {
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.mRadius = dice.Range(0.1f, 2.0f);
            c = &sphere;
        } else {
            auto& box = o.AddComponent<BoxCollider>();
            const float edge = dice.Chance(3) ? 120.0f : 3.0f;  // a few span most of the field
            box.mSize = {dice.Range(0.1f, edge), dice.Range(0.1f, 3.0f), dice.Range(0.1f, edge)};
            c = &box;
        }
        c->mCenter = {dice.Range(-0.5f, 0.5f), 0.0f, dice.Range(-0.5f, 0.5f)};
        c->mIsTrigger = dice.Chance(30);
        // A disabled collider and an inactive object are two separate reasons for
        // IsActiveAndEnabled to fail, and both must keep a collider out of the results.
        if (dice.Chance(5)) c->SetEnabled(false);
        if (dice.Chance(5)) o.SetActive(false);
        made.push_back(&o);
    }
}

class OverlapSphereTest : public testing::Test {
  protected:
    void SetUp() override {
        // Layers 8 and 11 need their names before GetMask({"Near", "Far"}) can look them up.
        physics.Layers().SetName(8, "Near");
        physics.Layers().SetName(11, "Far");
    }

    testsupport::HeadlessWorld mHeadless;
    platform::World& world = mHeadless.world();
    // Depends on world, which depends on mHeadless, so these three members must keep their order.
    PhysicsSystem& physics = world.System<PhysicsSystem>();
};

TEST_F(OverlapSphereTest, MatchesBruteForceOnRandomLayoutsForEveryMask) {
    const LayerMask masks[] = {LayerMask::Everything(), LayerMask::Of({8}),
                               LayerMask::Of({9, 11}),  LayerMask::GetMask({"Near", "Far"}),
                               LayerMask::Of({0}),      LayerMask::None()};
    Dice dice(7);
    Populate(world, dice, 400);
    std::vector<Collider*> found;
    // Three rounds of 6 masks and 60 queries make 1080 comparisons, all on the same 400 colliders.
    for (int round = 0; round < 3; ++round) {
        world.Step();
        for (const LayerMask mask : masks) {
            for (int q = 0; q < 60; ++q) {
                const Vector3 center{dice.Range(-50, 50), dice.Range(-3, 3), dice.Range(-70, 70)};
                // The first query of each mask has radius zero, a bare point, which must still
                // find the colliders around it.
                const float radius = q == 0 ? 0.0f : dice.Range(0.0f, 9.0f);
                const auto triggers = q % 2 == 0 ? QueryTriggers::Collide : QueryTriggers::Ignore;
                // The same vector is passed each time, so the query has to replace its old
                // contents; leftovers would fail the comparison.
                physics.OverlapSphere(center, radius, mask, found, triggers);
                // Vectors compare element by element, so the colliders must also come in creation
                // order.
                ASSERT_EQ(found, BruteForce(world, center, radius, mask, triggers))
                    << "round " << round << " mask " << mask.mBits << " query " << q;
            }
        }
        // Everything moves between frames; the next frame's queries see the new places.
        for (GameObject* o : world.Roots())
            o->GetTransform().Translate({dice.Range(-5, 5), 0, dice.Range(-5, 5)});
    }
}

TEST_F(OverlapSphereTest, ShapesFollowTheirObjectsPositionRotationAndScale) {
    GameObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({3, 3, 3});
    GameObject& child = world.CreateObject("Child", &parent);
    // The parent's scale stretches the offset as well: 10 + 3 x 1 = 13.
    child.GetTransform().SetLocalPosition({1, 0, 0});  // world x = 13
    auto& ball = child.AddComponent<SphereCollider>();
    ball.mRadius = 1.0f;  // 3 in the world
    GameObject& slab = world.CreateObject("Slab");
    slab.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // its length now runs along x
    auto& box = slab.AddComponent<BoxCollider>();
    // The length of 10 runs along local z, which the turn carries onto world x. Centred at x = 2,
    // the slab covers x from -3 to 7.
    box.mSize = {1, 1, 10};
    box.mCenter = {0, 0, 2};  // turned with the object: world (2, 0, 0)
    world.Step();

    struct Case {
        Vector3 center;
        float radius;
        bool ball;
        bool slab;
    };
    // The ball covers x from 10 to 16. From 17.5 the gap is 1.5, so radius 1.6 reaches it and 1.4
    // does not. From 8.5 both the ball and the slab are 1.5 away, so 1.6 finds the two together.
    // In the last case the slab's side is at z = 0.5, a gap of 0.5 against a radius of 0.4.
    const Case cases[] = {
        {{17.5f, 0, 0}, 1.6f, true, false},  // the scaled radius reaches x = 16
        {{17.5f, 0, 0}, 1.4f, false, false},
        {{7.5f, 0, 0}, 0.4f, false, false},  // the slab's far end is at x = 7
        {{7.5f, 0, 0}, 0.6f, false, true},
        {{8.5f, 0, 0}, 1.6f, true, true},
        {{2.0f, 0, 1.0f}, 0.4f, false, false},  // the slab is only 1 wide across z
    };
    for (const Case& c : cases) {
        const auto found = physics.OverlapSphere(c.center, c.radius, LayerMask::Everything());
        std::vector<Collider*> expected;
        if (c.ball) expected.push_back(&ball);
        if (c.slab) expected.push_back(&box);
        // The child was created before the slab, so its collider comes first.
        EXPECT_EQ(found, expected) << c.center.x << " r " << c.radius;
    }
}

TEST_F(OverlapSphereTest, SwitchedOffCollidersLeaveAndComeBack) {
    auto& a = physicstest::AddSphere(world, "A", {0, 0, 0}, 1.0f, 9);
    world.Step();
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 0.5f, LayerMask::Of({9})).size(), 1u);
    // No step follows the switches below, so the query must look at the enabled and active state
    // when it is called.
    a.SetEnabled(false);
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.5f, LayerMask::Of({9})).empty());
    // Enabled again first, so that the inactive object is the only reason for the next empty
    // result.
    a.SetEnabled(true);
    a.GetGameObject().SetActive(false);
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.5f, LayerMask::Of({9})).empty());
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 0.5f, LayerMask::Of({9})).size(), 1u);
    world.Destroy(a.GetGameObject());
    // Destroy is completed by the step; the reference a must not be used from here on.
    world.Step();
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.5f, LayerMask::Everything()).empty());
}

TEST_F(OverlapSphereTest, MovesWithinAPhaseAreSeenAfterSyncTransforms) {
    auto& a = physicstest::AddSphere(world, "A", {0, 0, 0}, 1.0f);
    world.Step();
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 0.5f, LayerMask::Everything()).size(), 1u);
    a.GetTransform().SetPosition({20, 0, 0});
    // Takes the new place in without a world step. The old place must then be empty and the new
    // one filled, so both are queried.
    physics.SyncTransforms();
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.5f, LayerMask::Everything()).empty());
    EXPECT_EQ(physics.OverlapSphere({20, 0, 0}, 0.5f, LayerMask::Everything()).size(), 1u);
}

TEST_F(OverlapSphereTest, RaycastHitsTheNearestColliderOnTheMask) {
    auto& near = physicstest::AddSphere(world, "Near", {0, 0, 5}, 1.0f, 8);
    auto& far = physicstest::AddBox(world, "Far", {0, 0, 10}, {2, 2, 2}, 9);
    // Shares layer 9 with Far but lies behind the ray's origin, so it would show up in the layer 9
    // casts if the ray also ran backwards.
    auto& behind = physicstest::AddSphere(world, "Behind", {0, 0, -5}, 1.0f, 9);
    (void)behind;
    world.Step();
    // The direction has length 2 on purpose for the checks: distances must come out in world
    // units, not in multiples of the direction.
    const Ray ray{{0, 0, 0}, {0, 0, 2}};

    auto hit = physics.Raycast(ray, 100.0f, LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    // The ball's surface is at z = 5 - 1 = 4. Counted in steps of the direction, the result would
    // be 2.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

    // With layer 8 masked out, the ray passes through Near and meets the box's front face at 10 -
    // 1 = 9.
    hit = physics.Raycast(ray, 100.0f, LayerMask::Of({9}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &far);
    EXPECT_NEAR(hit->point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

    // The face at 9 lies beyond the limit of 8.5.
    EXPECT_FALSE(physics.Raycast(ray, 8.5f, LayerMask::Of({9})));                     // too short
    EXPECT_FALSE(physics.Raycast({{0, 0, 5}, {0, 0, 1}}, 3.0f, LayerMask::Of({8})));  // starts inside
    far.mIsTrigger = true;
    world.Step();
    // Far is now a trigger and is skipped, and the solid Behind is on the wrong side, so nothing
    // is left to hit.
    EXPECT_FALSE(physics.Raycast(ray, 100.0f, LayerMask::Of({9}), QueryTriggers::Ignore));
}

TEST_F(OverlapSphereTest, GroundRayMeetsThePlaneAheadOnly) {
    struct Case {
        Ray ray;
        float maxDistance;
        bool hits;
        Vector3 point;
    };
    // Directions are not unit length. In the first case the ray drops 10 while moving 10 along z,
    // so it lands at z = 10 after sqrt(200), about 14.14 units; a limit of 100 allows that and 14
    // does not.
    const Case cases[] = {
        {{{0, 10, 0}, {0, -1, 1}}, 100.0f, true, {0, 0, 10}},
        {{{3, 5, -2}, {0, -2, 0}}, 100.0f, true, {3, 0, -2}},
        {{{0, 10, 0}, {0, -1, 1}}, 14.0f, false, {}},  // the hit lies 14.14 away
        {{{0, 10, 0}, {0, 1, 1}}, 100.0f, false, {}},  // looks up
        {{{0, 10, 0}, {1, 0, 0}}, 100.0f, false, {}},  // parallel
        {{{0, 10, 0}, {0, 0, 0}}, 100.0f, false, {}},  // no direction
    };
    for (const Case& c : cases) {
        const auto p = PhysicsSystem::RaycastGround(c.ray, c.maxDistance);
        ASSERT_EQ(p.has_value(), c.hits);
        // Cases that miss have no point to compare.
        if (!p) continue;
        EXPECT_NEAR(p->x, c.point.x, 1e-4f);
        // Exact equality: the point must lie on the plane itself, not merely within the tolerance
        // used for x and z.
        EXPECT_EQ(p->y, 0.0f);
        EXPECT_NEAR(p->z, c.point.z, 1e-4f);
    }
}

}  // namespace
