// Navigation meshes: fields with holes, nearest points, paths, rays, and surfaces from documents.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

#include "platform/core/Document.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavField.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/RegisterNav.h"
#include "support/LogGuard.h"

namespace {

using navtest::Flat;
using navtest::PositionOf;
using platform::NavMesh;
using platform::NavMeshSource;
using platform::Vector3;

/// The battle field of the art direction: 40 wide, from behind the player's portals to behind the boss.
std::shared_ptr<NavMesh> BattleField(NavMeshSource source = {}) {
    // The arguments are min x, min z, max x, max z, so the ground spans x from -20 to 20 and z
    // from -20 to 125. The source is taken by value: the caller's obstacles are already in the
    // copy, and its own object stays without the field.
    source.AddRectangle(-20, -20, 20, 125);
    std::string error;
    auto mesh = NavMesh::Build(source, {}, &error);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. A
    // failed build therefore still returns null, and callers must check the mesh themselves before
    // using it.
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// Tests the ground plan only: height is ignored and the box is taken as not turned. The size is
// the full extent, so {10, 1, 2} at z 50 covers z from 49 to 51, and a point exactly on a face
// counts as outside.
bool InsideBox(Vector3 p, Vector3 center, Vector3 size) {
    return std::fabs(p.x - center.x) < size.x * 0.5f && std::fabs(p.z - center.z) < size.z * 0.5f;
}

TEST(NavMeshTest, TheBossCreatedBelowTheFieldLandsOnTheGround) {
    auto mesh = BattleField();
    ASSERT_TRUE(mesh);
    // The point is 73.5 below the ground with a reach of only 1, so the reach must count across
    // the ground and not in height. An ordinary 3D distance would find nothing here.
    const auto p = mesh->SamplePosition({0, -73.5f, 122}, 1.0f);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->y, 0.0f, 0.05f);
    EXPECT_NEAR(p->x, 0.0f, 0.01f);
    EXPECT_NEAR(p->z, 122.0f, 0.01f);
    // Beyond the field's end nothing is within reach across the ground.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 140}, 1.0f));
    // One unit past the field's end still answers with a reach of 2: the walkable edge lies about
    // a radius inside 125, near 124.5, which is 1.5 away.
    EXPECT_TRUE(mesh->SamplePosition({0, 0, 126}, 2.0f));
}

TEST(NavMeshTest, ObstaclesCutHolesWidenedByTheAgentRadius) {
    NavMeshSource source;
    source.AddBox({0, 0.5f, 50}, {10, 1, 2});
    source.AddCylinder({8, 0, 80}, 2.0f, 3.0f);
    auto mesh = BattleField(source);
    ASSERT_TRUE(mesh);

    const auto inBox = mesh->SamplePosition({0, 0, 50}, 3.0f);
    ASSERT_TRUE(inBox);
    // From the box's centre the way out along z is 1 + 0.5 = 1.5, against 5 + 0.5 along x, so the
    // nearest point is in front or behind. Both are equally near, hence the absolute value; the
    // tolerance allows for the edge being rounded to cells.
    EXPECT_NEAR(std::fabs(inBox->z - 50.0f), 1.0f + 0.5f, 0.45f) << "the edge is a radius off the box";
    const auto inCylinder = mesh->SamplePosition({8, 0, 80}, 4.0f);
    ASSERT_TRUE(inCylinder);
    EXPECT_NEAR(Flat(*inCylinder, {8, 0, 80}), 2.0f + 0.5f, 0.45f);

    const auto path = mesh->FindPath({0, 0, 40}, {0, 0, 60});
    ASSERT_GE(path.size(), 3u) << "the path turns around the box";
    // The straight line would be 20 long. Around a corner near (5.5, 48.5) and (5.5, 51.5) it is
    // about 10.1 + 3 + 10.1 = 23.2, so 20.5 separates a real detour from a path through the hole.
    EXPECT_GT(NavMesh::PathLength(path), 20.5f);
    for (size_t i = 1; i < path.size(); ++i) {
        // Corners alone could all lie outside while a segment between them cuts through, so each
        // segment is sampled at about twenty points. The check is against the bare box and not the
        // widened hole, which leaves room for cell rounding.
        for (float t = 0; t <= 1.0f; t += 0.05f) {
            EXPECT_FALSE(InsideBox(Vector3::Lerp(path[i - 1], path[i], t), {0, 0, 50}, {10, 1, 2}));
        }
    }
    platform::NavMeshHit hit;
    // The return value says only that the ray could be asked; whether something blocks it is in
    // hit.hit. The clear ray further down also returns true, with hit.hit false.
    ASSERT_TRUE(mesh->Raycast({0, 0, 40}, {0, 0, 60}, &hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, 50.0f - 1.5f, 0.6f) << "a radius before the box, to a cell";
    ASSERT_TRUE(mesh->Raycast({-15, 0, 40}, {-15, 0, 60}, &hit));
    EXPECT_FALSE(hit.hit) << "beside the box the way is clear";
}

TEST(NavMeshTest, TheNearestPolygonIsDetoursOwnAnswerOverTheWholeBox) {
    NavMeshSource source;
    source.AddBox({0, 0.5f, 50}, {10, 1, 2});
    // Turned by 35 degrees, so the hole has edges that run along neither axis.
    source.AddBox({-12, 0.5f, 30}, {3, 1, 7}, 35.0f);
    source.AddCylinder({8, 0, 80}, 2.0f, 3.0f);
    auto mesh = BattleField(source);
    ASSERT_TRUE(mesh);
    struct Box {
        // Half sizes: the search box reaches this far to either side of the point. With a half
        // height of 1, the samples at y 2.5 end 1.5 above the ground, so they cover the case of a
        // point over the mesh but out of reach.
        Vector3 halfExtents;
    };
    // On the mesh, beside holes, off its edges and beyond reach, at and off the ground's height.
    for (const Box box : {Box{{8.0f, NavMesh::GROUND_REACH, 8.0f}}, Box{{2.5f, 1.0f, 2.5f}}}) {
        // Counted for each box, because two searches that both find nothing also agree. Without
        // the count the comparison could pass without ever meeting a polygon.
        int found = 0;
        // The samples run 11 past the field on each side, more than the larger box's reach of 8,
        // so some of them have no polygon to find.
        for (float x = -31.0f; x <= 31.0f; x += 0.73f) {
            for (float z = -31.0f; z <= 136.0f; z += 0.61f) {
                for (const float y : {-0.8f, 0.0f, 0.35f, 2.5f}) {
                    const float center[3] = {x, y, z};
                    const float extents[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
                    float expectedPoint[3] = {x, y, z};
                    dtPolyRef expected = 0;
                    ASSERT_TRUE(dtStatusSucceed(mesh->Query()->findNearestPoly(
                        center, extents, mesh->Filter(), &expected, expectedPoint)));
                    Vector3 point{x, y, z};
                    const dtPolyRef ref = mesh->FindNearestPoly({x, y, z}, box.halfExtents, &point);
                    // Compared before the zero check, so a place where Detour finds nothing must
                    // give 0 here too. ASSERT stops at the first difference, as the loops ask well
                    // over a hundred thousand questions.
                    ASSERT_EQ(ref, expected) << x << " " << y << " " << z;
                    if (!ref) continue;
                    ++found;
                    // Equal to the last bit and not merely near: the answer must be the same
                    // floats that Detour gives.
                    ASSERT_EQ(point.x, expectedPoint[0]);
                    ASSERT_EQ(point.y, expectedPoint[1]);
                    ASSERT_EQ(point.z, expectedPoint[2]);
                }
            }
        }
        EXPECT_GT(found, 0);
    }
}

TEST(NavMeshTest, AQuestionAskedAgainGetsTheSameAnswerWhateverCameBetween) {
    NavMeshSource source;
    source.AddBox({0, 0.5f, 50}, {10, 1, 2});
    auto mesh = BattleField(source);
    ASSERT_TRUE(mesh);
    // The same points with several boxes, off the mesh and inside the hole, asked many times over in
    // an order that mixes them, each time against Detour's own answer.
    const Vector3 boxes[] = {{8.0f, NavMesh::GROUND_REACH, 8.0f}, {0.5f, 1.0f, 0.5f}, {2.0f, 1.0f, 2.0f}};
    std::vector<Vector3> points;
    // 13 values of x by 5 of z give 65 points. At z 50 the smallest box, reaching 0.5, stays
    // inside the hole, while the one reaching 2 gets past its edge at about 1.5, so one point has
    // different answers for different boxes.
    for (float x = -3.0f; x <= 3.0f; x += 0.5f) {
        for (const float z : {10.0f, 49.7f, 50.0f, 51.4f, 400.0f}) points.push_back({x, 0.0f, z});
    }
    points.push_back({0.0f, -0.0f, 10.0f});  // the same place as another point, with other bits
    // A fixed seed makes every run ask in the same order.
    std::uint32_t turn = 7;
    for (int round = 0; round < 6000; ++round) {
        // A linear congruential step; unsigned overflow wraps and is well defined. The low bits of
        // such a sequence repeat after short periods, so the point is picked from bit 8 upwards
        // and the box from bit 20 upwards.
        turn = turn * 1103515245u + 12345u;
        const Vector3 p = points[(turn >> 8) % points.size()];
        const Vector3 box = boxes[(turn >> 20) % 3];
        const float center[3] = {p.x, p.y, p.z};
        const float extents[3] = {box.x, box.y, box.z};
        float expectedPoint[3] = {p.x, p.y, p.z};
        dtPolyRef expected = 0;
        ASSERT_TRUE(dtStatusSucceed(
            mesh->Query()->findNearestPoly(center, extents, mesh->Filter(), &expected, expectedPoint)));
        // A marker that can't be mistaken for an answer, since the ground lies near height 0 and
        // not at -7.
        const Vector3 untouched{-7.0f, -7.0f, -7.0f};
        Vector3 point = untouched;
        // Every fifth round passes no place for the point. The polygon must still be right,
        // whether or not earlier rounds asked for the point.
        const dtPolyRef ref = mesh->FindNearestPoly(p, box, round % 5 == 0 ? nullptr : &point);
        ASSERT_EQ(ref, expected) << p.x << " " << p.z << " box " << box.x;
        if (!ref || round % 5 == 0) {
            EXPECT_EQ(point, untouched) << "no answer, or nowhere to put it: the point stays as it was";
            continue;
        }
        ASSERT_EQ(point.x, expectedPoint[0]);
        ASSERT_EQ(point.y, expectedPoint[1]);
        ASSERT_EQ(point.z, expectedPoint[2]);
    }
}

TEST(NavMeshTest, ABuildWithoutWalkableAreaSaysWhy) {
    struct Case {
        const char* what;
        NavMeshSource source;
    };
    NavMeshSource empty;
    NavMeshSource flat;
    // Min x equals max x, so the rectangle has no area.
    flat.AddRectangle(0, 0, 0, 10);
    NavMeshSource tiny;
    // A radius of 0.5 is taken off each side, 1.0 in all, which leaves nothing of a width of 0.6.
    tiny.AddRectangle(0, 0, 0.6f, 0.6f);
    for (const Case& c : {Case{"empty", empty}, Case{"zero width", flat}, Case{"eroded away", tiny}}) {
        std::string error;
        EXPECT_FALSE(NavMesh::Build(c.source, {}, &error)) << c.what;
        // A null mesh alone is not enough: the error must be filled in, with words that tell the
        // reader which part of the program it came from.
        EXPECT_NE(error.find("navigation mesh"), std::string::npos) << c.what << ": " << error;
    }
}

/// What a mesh answers, exactly: its size and bounds, a path across it and the nearest polygon of a few
/// points.
struct MeshAnswers {
    int polygons = 0;
    std::vector<float> numbers;
    // Refs from separately built meshes are compared directly, so equal answers also require that
    // both builds number their polygons alike.
    std::vector<dtPolyRef> refs;
    // Compares member by member, with exact floats and vector lengths included, so a path with one
    // more corner already makes two meshes differ. It also provides the != that EXPECT_NE needs.
    bool operator==(const MeshAnswers&) const = default;
};

MeshAnswers AnswersOf(const NavMesh& mesh) {
    MeshAnswers answers;
    answers.polygons = mesh.PolygonCount();
    for (Vector3 v : {mesh.BoundsMin(), mesh.BoundsMax()})
        answers.numbers.insert(answers.numbers.end(), {v.x, v.y, v.z});
    // On the base field the straight line passes z 50 at x = -15 + 27 * 60 / 120 = -1.5, inside
    // the box's hole. The path has to bend there, so its corners depend on the obstacles.
    for (Vector3 corner : mesh.FindPath({-15, 0, -10}, {12, 0, 110})) {
        answers.numbers.insert(answers.numbers.end(), {corner.x, corner.y, corner.z});
    }
    // Places whose answers depend on the input: the centres of the box and the cylinder, a point 1
    // inside the field's left edge, and one above the box's front face.
    for (Vector3 p : {Vector3{0, 0, 50}, Vector3{8, 0, 80}, Vector3{-19, 0, 0}, Vector3{3, 1, 49}}) {
        Vector3 nearest;
        answers.refs.push_back(mesh.FindNearestPoly(p, {2, 4, 2}, &nearest));
        answers.numbers.insert(answers.numbers.end(), {nearest.x, nearest.y, nearest.z});
    }
    return answers;
}

TEST(NavMeshTest, AMeshBuiltAgainAnswersAsTheFirstAndAnyChangedInputBuildsAnother) {
    struct Variant {
        const char* what;
        NavMeshSource source;
        platform::NavMeshBuildSettings settings;
    };
    NavMeshSource base;
    base.AddRectangle(-20, -20, 20, 125);
    base.AddBox({0, 0.5f, 50}, {10, 1, 2});
    base.AddCylinder({8, 0, 80}, 2.0f, 3.0f);
    std::vector<Variant> variants = {{"the field", base, {}}};
    // Each variant starts from a fresh copy of the base and changes one thing, so if it answers
    // like the field, that one input was ignored.
    const auto changed = [&](const char* what, auto change) {
        Variant v{what, base, {}};
        change(v);
        variants.push_back(v);
    };
    // Obstacles keep the order in which they were added to the base: 0 is the box, 1 the cylinder.
    changed("a box moved", [](Variant& v) { v.source.obstacles[0].center.x = 2.0f; });
    changed("a box turned", [](Variant& v) { v.source.obstacles[0].yawDegrees = 30.0f; });
    changed("a box as a cylinder",
            [](Variant& v) { v.source.obstacles[0].kind = platform::NavObstacleShape::Kind::Cylinder; });
    changed("a cylinder wider", [](Variant& v) { v.source.obstacles[1].size.x = 6.0f; });
    changed("one more box", [](Variant& v) { v.source.AddBox({-10, 0.5f, 20}, {4, 1, 4}); });
    // Moves a single corner of the rectangle, a change that leaves the number of areas and corners
    // as it was.
    changed("a longer field", [](Variant& v) { v.source.areas[0][2].z = 130.0f; });
    changed("wider agents", [](Variant& v) { v.settings.agentRadius = 1.0f; });
    changed("finer cells", [](Variant& v) { v.settings.cellSize = 0.3f; });
    // Built in turn, more of them than are kept, twice over: each is the same mesh every time, and none is
    // the field's.
    std::vector<MeshAnswers> first;
    // The second round asks for each variant after the eight others have been built in between,
    // and compares it with the answers of the first round.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < variants.size(); ++i) {
            std::string error;
            auto mesh = NavMesh::Build(variants[i].source, variants[i].settings, &error);
            ASSERT_TRUE(mesh) << variants[i].what << ": " << error;
            const MeshAnswers answers = AnswersOf(*mesh);
            // In the first round the next comparison holds by itself; it tests something only from
            // the second round on.
            if (round == 0) first.push_back(answers);
            EXPECT_EQ(answers, first[i]) << variants[i].what << ", round " << round;
            if (i > 0) {
                EXPECT_NE(answers, first[0]) << variants[i].what;
            }
            // And again at once, while it is the newest kept.
            EXPECT_EQ(AnswersOf(*NavMesh::Build(variants[i].source, variants[i].settings, &error)), first[i])
                << variants[i].what;
        }
    }
}

class NavSurfaceDocumentTest : public navtest::NavField {
  protected:
    // Documents name components by type, so the types must be in the global registry before a
    // scene is instantiated. Once for the whole suite is enough.
    static void SetUpTestSuite() { platform::RegisterNavComponents(platform::ComponentRegistry::Global()); }
};

TEST_F(NavSurfaceDocumentTest, ASceneDocumentDescribesItsField) {
    // Two fields joined side by side, a rock on the seam, and a unit at the far end that walks across.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Unit", "position": [-15, 0, 5],
         "components": [{"type": "NavMeshAgent", "speed": 6, "stoppingDistance": 0.5, "radius": 0.4}]},
        {"name": "Battlefield", "components": [{"type": "NavMeshSurface",
            "mWalkableMin": [-20, 0], "mWalkableMax": [0, 10],
            "mWalkableRects": [{"min": [0, 0], "max": [20, 10]}], "mCellSize": 0.3}]},
        {"name": "Rock", "position": [0, 0.5, 5], "rotation": [0, 90, 0],
         "components": [{"type": "NavMeshObstacle", "mSize": [6, 1, 2]}]}
    ]})");
    std::string error;
    ASSERT_TRUE(platform::document::InstantiateScene(world, scene, &error)) << error;

    auto* surface = world.Find("Battlefield")->GetComponent<platform::NavMeshSurface>();
    ASSERT_TRUE(surface && surface->GetNavMesh());
    // Turned a quarter, the rock's 6 units run along z: its nearest edge is beside it in x.
    const auto onRock = surface->SamplePosition({0, 0, 5}, 3.0f);
    ASSERT_TRUE(onRock);
    EXPECT_NEAR(std::fabs(onRock->x), 1.0f + 0.5f, 0.45f);
    EXPECT_NEAR(onRock->z, 5.0f, 0.1f);
    // The first rectangle ends at x 0, so with a reach of 0.1 only ground from mWalkableRects can
    // answer at x 15.
    EXPECT_TRUE(surface->SamplePosition({15, 0, 5}, 0.1f)) << "the second rectangle is walkable";

    auto* agent = world.Find("Unit")->GetComponent<platform::NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_TRUE(agent->isOnNavMesh()) << "placed although its object came before the surface";
    EXPECT_FLOAT_EQ(agent->speed, 6.0f);
    // The way leads over the seam at x 0, where the rock covers z 2 to 8. Widened by 0.5, in a
    // field whose edges also draw in by 0.5, it leaves lanes about 1 wide, near z 0.5 to 1.5 and
    // 8.5 to 9.5.
    ASSERT_TRUE(agent->SetDestination({15, 0, 5}));
    ASSERT_TRUE(WalkUntilStopped(*agent));
    // The agent may stop as soon as it is within its stoppingDistance of 0.5; the 0.05 is slack
    // for the check.
    EXPECT_LE(Flat(PositionOf(*agent), {15, 0, 5}), 0.5f + 0.05f);
}

}  // namespace
