// Nearest object by tag: the grid's answer equals the full scan's, ties, moves, removals and filters
// included.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/PhysicsHelpers.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/HeadlessWorld.h"

namespace {

using physicstest::Dice;
using platform::FindNearestWithTag;
using platform::FindNearestWithTagByScan;
using platform::GameObject;
using platform::Ref;
using platform::Vector3;

// Asks each nearest-by-tag question twice, once through FindNearestWithTag and once through
// FindNearestWithTagByScan, and requires the very same object back. The fixture spawns objects
// from a seeded Dice, keeps them as Ref handles and alters them between steps, while
// ExpectSameAsScan compares the answers and repeats the query with hints. Health exists to give
// the Alive filter something to reject. Tests with hand-placed objects then pin ties, NaN or
// overflowing coordinates and late arrivals to fixed answers. Objects that were created or moved
// are queried only after world.Step() or SyncTransforms().
class Health : public platform::Component {
  public:
    // Starts above zero, so an object given Health and nothing else passes Alive; the tie test's
    // make relies on that.
    int mHP = 10;
};

// An object without Health is rejected just like one at zero, so the filter is also safe to call
// on bare objects.
bool Alive(GameObject& o) {
    const Health* h = o.GetComponent<Health>();
    return h && h->mHP > 0;
}

// The order matters to the back-ranks test, which gives index 0 to its cells and index 1 to its
// viruses.
const char* const TAGS[] = {"CELL_TAG", "VIRUS_TAG"};

/// Whole-number places on a small field: many objects share a place or a distance.
Vector3 GridPlace(Dice& dice) {
    // There are 25 x 2 x 25 = 1250 places. Small whole numbers keep squared distances exact in a
    // float, so (3, 0, 4) and (5, 0, 0) are truly tied at 25 from the origin. Braces evaluate left
    // to right, which keeps the order of the draws fixed.
    return {static_cast<float>(dice.Int(-12, 12)), static_cast<float>(dice.Int(0, 1)),
            static_cast<float>(dice.Int(-12, 12))};
}

class NearestByTagTest : public testing::Test {
  protected:
    GameObject& Spawn(Dice& dice) {
        // The conditional covers the whole && expression: about one object in ten hangs under the
        // one spawned just before it, and chains can form. If that one has been destroyed, Get()
        // gives null and the new object becomes a root.
        GameObject* parent = !mObjects.empty() && dice.Chance(10) ? mObjects.back().Get() : nullptr;
        GameObject& o = world.CreateObject("u" + std::to_string(mObjects.size()), parent);
        o.SetTag(dice.Chance(5) ? "Untagged" : TAGS[dice.Int(0, 1)]);
        o.GetTransform().SetPosition(GridPlace(dice));
        // One in ten gets no Health and a fifth of the others start at zero, so about 0.9 x 0.8 =
        // 72% of new objects pass Alive.
        if (!dice.Chance(10)) o.AddComponent<Health>().mHP = dice.Chance(20) ? 0 : 10;
        // Held as a Ref because Shuffle destroys objects while their entries stay in the list;
        // readers must check Get() for null.
        mObjects.emplace_back(&o);
        return o;
    }

    /// Moves, hides, shows, re-tags, hurts, destroys and spawns a share of the army.
    void Shuffle(Dice& dice) {
        for (Ref<GameObject>& ref : mObjects) {
            GameObject* o = ref.Get();
            if (!o) continue;
            if (dice.Chance(25)) o->GetTransform().SetPosition(GridPlace(dice));
            // Flips the object's own flag, so one hidden in an earlier frame can come back.
            if (dice.Chance(3)) o->SetActive(!o->ActiveSelf());
            if (dice.Chance(2)) o->SetTag(TAGS[dice.Int(0, 1)]);
            // Gives 0 or 10, so the dead can also revive.
            if (Health* h = o->GetComponent<Health>(); h && dice.Chance(5)) h->mHP = dice.Int(0, 1) * 10;
            // Destroying comes last so that no later statement in this pass touches the object.
            if (dice.Chance(2)) world.Destroy(*o);
        }
        // Spawning waits until the loop is over, because emplace_back may reallocate mObjects and
        // invalidate the loop's iterators.
        for (int i = 0; i < 6; ++i) Spawn(dice);
    }

    Vector3 QueryPoint(Dice& dice) {
        if (dice.Chance(5)) return {dice.Range(-900, 900), 0, dice.Range(-900, 900)};  // far off the field
        // A whole-number query point can coincide with an object or lie equally far from several,
        // which is where tie-breaking shows.
        if (dice.Chance(50)) return GridPlace(dice);
        return {dice.Range(-20, 20), dice.Range(-1, 2), dice.Range(-20, 20)};
    }

    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // query.
    void ExpectSameAsScan(const char* tag, Vector3 p, bool filtered, const std::string& where) {
        GameObject* fast =
            filtered ? FindNearestWithTag(world, tag, p, Alive) : FindNearestWithTag(world, tag, p);
        GameObject* scan = filtered ? FindNearestWithTagByScan(world, tag, p, Alive)
                                    : FindNearestWithTagByScan(world, tag, p);
        // Pointers are compared, not distances, so among equally near objects the grid must pick
        // the one the scan picks.
        ASSERT_EQ(fast, scan) << where << " tag " << tag << " at (" << p.x << ", " << p.y << ", " << p.z
                              << ")"
                              << " got " << (fast ? fast->Name() : "none") << " want "
                              << (scan ? scan->Name() : "none");
        // A hint never changes the answer: the answer itself, or any other object, gone, hidden, of
        // the other tag, dead or created since the last look included.
        const GameObject* others[] = {scan, NextHint(), NextHint()};
        for (const GameObject* hint : others) {
            // A null hint would only repeat the query made above.
            if (!hint) continue;
            GameObject* hinted = filtered ? FindNearestWithTag(world, tag, p, Alive, hint)
                                          : FindNearestWithTag(world, tag, p, {}, hint);
            ASSERT_EQ(hinted, scan) << where << " tag " << tag << " hint " << hint->Name();
        }
    }

    /// Objects of the army in turn, skipping the ones destroyed.
    const GameObject* NextHint() {
        // At most one full round, so an army with nobody left yields null instead of looping
        // forever. With an empty list the body never runs and the modulo by zero is not reached.
        for (std::size_t tries = 0; tries < mObjects.size(); ++tries) {
            if (const GameObject* o = mObjects[mHintTurn++ % mObjects.size()].Get()) return o;
        }
        return nullptr;
    }
    // Keeps counting across calls and is not reset when mObjects is cleared; the modulo brings it
    // back into range.
    std::size_t mHintTurn = 0;

    std::vector<Ref<GameObject>> mObjects;
    testsupport::HeadlessWorld mHeadless;
    // Must stay below mHeadless, since members are initialised in the order they are declared.
    platform::World& world = mHeadless.world();
};

TEST_F(NearestByTagTest, EqualsTheFullScanOnRandomArmiesFrameAfterFrame) {
    const float cellSizes[] = {0.0f, 1.0f, 7.3f};  // automatic, finer than the spacing, coarse
    for (const float cellSize : cellSizes) {
        SCOPED_TRACE("tag cell size " + std::to_string(cellSize));
        world.System<platform::PhysicsSystem>().SetTagCellSize(cellSize);
        // The seeds come out as 3, 13 and 76, so each cell size meets its own repeatable army.
        Dice dice(static_cast<std::uint32_t>(cellSize * 10) + 3);
        for (int i = 0; i < 300; ++i) Spawn(dice);
        for (int frame = 0; frame < 12; ++frame) {
            // The step comes before the queries so that the spawns and moves made since the last
            // one are taken in.
            world.Step();
            for (int q = 0; q < 120; ++q) {
                const Vector3 p = QueryPoint(dice);
                for (const char* tag : TAGS) {
                    // Every fourth point is asked without the filter, where dead objects and those
                    // without Health count too.
                    ExpectSameAsScan(tag, p, q % 4 != 0, "frame " + std::to_string(frame));
                }
            }
            Shuffle(dice);
        }
        for (Ref<GameObject>& ref : mObjects) {
            if (ref) world.Destroy(*ref);
        }
        mObjects.clear();
        // Lets the destroyed army leave before the next cell size fills the same world again.
        world.Step();
    }
}

TEST_F(NearestByTagTest, TheBackRanksOfTwoFarArmiesFindTheScansFoeFromAnyHint) {
    // Two armies in deep blocks: from the back ranks the nearest foe is far away, past many empty
    // cells and beside many others, and each seeker hints with the answer or with another foe.
    struct Layout {
        float cellSize;
        float gap;  ///< world units between the armies' fronts
    };
    for (const Layout layout :
         {Layout{0.0f, 30.0f}, Layout{0.0f, 0.5f}, Layout{0.6f, 12.0f}, Layout{9.0f, 3.0f}}) {
        SCOPED_TRACE("cell size " + std::to_string(layout.cellSize) + " gap " + std::to_string(layout.gap));
        world.System<platform::PhysicsSystem>().SetTagCellSize(layout.cellSize);
        Dice dice(static_cast<std::uint32_t>(layout.gap * 10.0f) + 5);
        std::vector<GameObject*> cells;
        std::vector<GameObject*> viruses;
        for (int i = 0; i < 600; ++i) {
            // Even numbers are cells and odd ones viruses, giving 300 of each; the random foe
            // index of 0 to 299 below depends on this.
            const bool cell = i % 2 == 0;
            const float x = static_cast<float>((i / 2) % 20) * 1.5f - 15.0f + dice.Range(-0.2f, 0.2f);
            // Integer division puts 20 of each side in a rank, 15 ranks deep. For i = 85 the
            // column is 42 % 20 = 2, so x is about -12, and the rank is 2, so depth is about 2.4;
            // being odd, it is a virus at z = gap + 2.4.
            const float depth = static_cast<float>(i / 40) * 1.2f + dice.Range(-0.1f, 0.1f);
            GameObject& o = world.CreateObject("u" + std::to_string(i));
            o.SetTag(TAGS[cell ? 0 : 1]);
            o.GetTransform().SetPosition({x, 0, cell ? -depth : layout.gap + depth});
            o.AddComponent<Health>().mHP = dice.Chance(10) ? 0 : 10;
            (cell ? cells : viruses).push_back(&o);
        }
        world.Step();
        // Each side seeks the other, so the tag has to be that of the foes. The tuples hold
        // pointers, which avoids copying the lists.
        for (const auto& [seekers, foes, tag] :
             {std::tuple{&cells, &viruses, TAGS[1]}, std::tuple{&viruses, &cells, TAGS[0]}}) {
            for (GameObject* seeker : *seekers) {
                const Vector3 p = seeker->GetTransform().Position();
                GameObject* scan = FindNearestWithTagByScan(world, tag, p, Alive);
                // No hint, the right answer, a foe of the front rank, one of the last rank and a
                // random one. Some are dead, and those must not be returned just for being hinted.
                const GameObject* hints[] = {nullptr, scan, foes->front(), foes->back(),
                                             (*foes)[static_cast<std::size_t>(dice.Int(0, 299))]};
                for (const GameObject* hint : hints) {
                    ASSERT_EQ(FindNearestWithTag(world, tag, p, Alive, hint), scan)
                        << seeker->Name() << " hint " << (hint ? hint->Name() : "none");
                }
            }
        }
        for (GameObject* o : cells) world.Destroy(*o);
        for (GameObject* o : viruses) world.Destroy(*o);
        world.Step();
    }
}

TEST_F(NearestByTagTest, ObjectsLeavingWithinAFrameAreNeverReturned) {
    Dice dice(99);
    for (int i = 0; i < 200; ++i) Spawn(dice);
    world.Step();
    // No step runs inside this loop, so each change has to show in the very next query.
    for (int q = 0; q < 60; ++q) {
        const Vector3 p = GridPlace(dice);
        GameObject* first = FindNearestWithTag(world, "VIRUS_TAG", p, Alive);
        ASSERT_EQ(first, FindNearestWithTagByScan(world, "VIRUS_TAG", p, Alive));
        if (!first) continue;
        // The answer dies, is hidden, re-tagged or destroyed at once: the next answer is the scan's.
        switch (q % 4) {
            case 0:
                // The lookup was filtered by Alive, so the answer is known to have Health.
                first->GetComponent<Health>()->mHP = 0;
                break;
            case 1:
                first->SetActive(false);
                break;
            case 2:
                first->SetTag("CELL_TAG");
                break;
            default:
                // Destroys at once rather than at a later step; first must not be used after this.
                world.DestroyImmediate(*first);
                break;
        }
        ExpectSameAsScan("VIRUS_TAG", p, true, "after removal " + std::to_string(q));
    }
}

TEST_F(NearestByTagTest, TiesGoToTheEarliestCreated) {
    auto make = [this](const char* name, Vector3 p) -> GameObject& {
        GameObject& o = world.CreateObject(name);
        o.SetTag("VIRUS_TAG");
        o.GetTransform().SetPosition(p);
        o.AddComponent<Health>();
        return o;
    };
    // A, B and C all stand exactly 2 from the origin, so only the order of creation can decide.
    GameObject& a = make("A", {2, 0, 0});
    GameObject& b = make("B", {-2, 0, 0});
    GameObject& c = make("C", {0, 0, 2});
    world.Step();
    EXPECT_EQ(FindNearestWithTag(world, "VIRUS_TAG", {0, 0, 0}), &a);
    a.GetComponent<Health>()->mHP = 0;
    EXPECT_EQ(FindNearestWithTag(world, "VIRUS_TAG", {0, 0, 0}, Alive), &b);

    // Far apart in different cells, all three exactly 30 away: still the earliest.
    a.GetComponent<Health>()->mHP = 10;
    // Moved in the reverse of creation order, so an answer that followed the order of moves would
    // give C rather than A.
    c.GetTransform().SetPosition({30, 0, 0});
    b.GetTransform().SetPosition({0, 30, 0});
    a.GetTransform().SetPosition({0, 0, -30});
    world.Step();
    EXPECT_EQ(FindNearestWithTag(world, "VIRUS_TAG", {0, 0, 0}), &a);
    EXPECT_EQ(FindNearestWithTag(world, "VIRUS_TAG", {0, 0, 0}, [&a](GameObject& o) { return &o != &a; }),
              &b);
}

TEST_F(NearestByTagTest, EdgeCasesAgreeWithTheScan) {
    GameObject& lost = world.CreateObject("Lost");
    lost.SetTag("VIRUS_TAG");
    // Any distance to a NaN position is NaN, and comparisons with NaN are false.
    lost.GetTransform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    GameObject& far = world.CreateObject("Far");
    far.SetTag("VIRUS_TAG");
    // The squared distance from the origin is about 2e14, large but finite, so this object can
    // still be found.
    far.GetTransform().SetPosition({1.0e7f, 0, -1.0e7f});
    // The width would be 6e38, above the float maximum of about 3.4e38. Squared distances from the
    // origin to these two overflow as well, which leaves Far as the answer there.
    for (const float x : {3.0e38f, -3.0e38f}) {  // so far apart that the field's width overflows
        GameObject& edge = world.CreateObject("Edge");
        edge.SetTag("VIRUS_TAG");
        edge.GetTransform().SetPosition({x, 0, 0});
    }
    world.Step();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* tag;
        Vector3 point;
        GameObject* expected;
    };
    const Case cases[] = {
        {"VIRUS_TAG", {0, 0, 0}, &far},  // an object nowhere is never the nearest
        {"VIRUS_TAG", {-1.0e7f, 0, 1.0e7f}, &far},
        {"VIRUS_TAG", {nan, 0, 0}, nullptr},            // nor is anything near a point nowhere
        {"VIRUS_TAG", {3.0e38f, 0, 3.0e38f}, nullptr},  // every distance overflows
        {"NOBODY", {0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        // The scan is held to a written answer here too, so both lookups being wrong alike would
        // still fail.
        EXPECT_EQ(FindNearestWithTagByScan(world, c.tag, c.point), c.expected);
        EXPECT_EQ(FindNearestWithTag(world, c.tag, c.point), c.expected);
    }
}

TEST_F(NearestByTagTest, ArrivalsWithinAPhaseAreSeenAfterSyncTransforms) {
    GameObject& a = world.CreateObject("A");
    a.SetTag("CELL_TAG");
    a.GetTransform().SetPosition({10, 0, 0});
    world.Step();
    EXPECT_EQ(FindNearestWithTag(world, "CELL_TAG", {0, 0, 0}), &a);
    GameObject& b = world.CreateObject("B");
    b.SetTag("CELL_TAG");
    b.GetTransform().SetPosition({1, 0, 0});
    // A moves after B is created, so the sync must bring in both a new object and a changed place.
    a.GetTransform().SetPosition({0.5f, 0, 0});
    world.System<platform::PhysicsSystem>().SyncTransforms();
    EXPECT_EQ(FindNearestWithTag(world, "CELL_TAG", {0, 0, 0}), &a);
    // B is 0.2 away and A is 0.7 away.
    EXPECT_EQ(FindNearestWithTag(world, "CELL_TAG", {1.2f, 0, 0}), &b);
}

}  // namespace
