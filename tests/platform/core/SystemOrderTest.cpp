// The order in which systems act inside a phase: by their slots, whatever order they were made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::Phase;
using platform::SystemSlot;
using platform::World;

// The world makes its systems by type and hands them nothing but itself, so a test cannot pass
// them a journal. This one list serves all the systems below, whichever world they belong to.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// Notes its name in every Update phase.
template <SystemSlot S, char NAME>
class Noting : public platform::WorldSystem {
  public:
    static constexpr SystemSlot SLOT = S;
    explicit Noting(World&) {}
    void OnPhase(Phase phase, World&) override {
        // A system is called for other phases too; the check leaves one note for each frame.
        if (phase == Phase::Update) Calls().push_back(std::string(1, NAME));
    }
};

// Declares no SLOT at all, unlike the systems with a slot. The tests expect it to act after the
// named slots, level with SystemSlot::Unlisted.
class NoSlot : public platform::WorldSystem {
  public:
    explicit NoSlot(World&) {}
    void OnPhase(Phase phase, World&) override {
        if (phase == Phase::Update) Calls().push_back("-");
    }
};

// Asks for another system in the middle of its own Update, after noting itself. It asks again in
// each frame, and the expected lists hold one note of the made system, so a repeated request must
// not add a second copy.
template <class Made>
class Maker : public platform::WorldSystem {
  public:
    static constexpr SystemSlot SLOT = SystemSlot::Spawners;
    explicit Maker(World&) {}
    void OnPhase(Phase phase, World& world) override {
        if (phase != Phase::Update) return;
        Calls().push_back("M");
        world.System<Made>();
    }
};

class SystemOrderTest : public testing::Test {
  protected:
    // The list is static and outlives each fixture, so it is emptied on both sides of a test.
    void SetUp() override { Calls().clear(); }
    void TearDown() override { Calls().clear(); }
    /// The names noted in one frame.
    std::vector<std::string> OneFrame() {
        // Emptied first, so a second call returns the second frame's notes alone.
        Calls().clear();
        mHeadless.StepFrames(1);
        return Calls();
    }
    testsupport::HeadlessWorld mHeadless;
    World& world = mHeadless.world();
};

using Units = Noting<SystemSlot::Units, 'U'>;
using Spawners = Noting<SystemSlot::Spawners, 'S'>;
using Input = Noting<SystemSlot::Input, 'I'>;

TEST_F(SystemOrderTest, SystemsActByTheirSlotsWhateverOrderTheyWereMadeIn) {
    // Made in exactly the reverse of the expected order, so acting in the order of making would
    // give "-", "U", "S", "I" and fail.
    world.System<NoSlot>();
    world.System<Units>();
    world.System<Spawners>();
    world.System<Input>();
    EXPECT_EQ(OneFrame(), (std::vector<std::string>{"I", "S", "U", "-"}));
}

TEST_F(SystemOrderTest, SystemsOfOneSlotActInTheOrderTheyWereMade) {
    // B is made before A, so an order by name would show. The system without a slot and the
    // Unlisted one likewise keep their order of making.
    world.System<Noting<SystemSlot::Units, 'B'>>();
    world.System<Noting<SystemSlot::Units, 'A'>>();
    world.System<NoSlot>();
    world.System<Noting<SystemSlot::Unlisted, 'Z'>>();
    EXPECT_EQ(OneFrame(), (std::vector<std::string>{"B", "A", "-", "Z"}));
}

TEST_F(SystemOrderTest, ASystemMadeWhileSystemsActJoinsThePhaseOnlyWhenItsSlotComesLater) {
    world.System<Maker<Units>>();
    EXPECT_EQ(OneFrame(), (std::vector<std::string>{"M", "U"})) << "a later slot acts at once";
    EXPECT_EQ(OneFrame(), (std::vector<std::string>{"M", "U"}));

    Calls().clear();
    // A second world is needed because the first already holds a Maker and a Units system. Both
    // worlds write to the same list, but only this one is stepped from here on.
    testsupport::HeadlessWorld other;
    // Input comes before Spawners, so the new system is placed ahead of the one now acting. A walk
    // by position could then meet the maker a second time; the single "M" rules that out.
    other.world().System<Maker<Input>>();
    other.StepFrames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"M"})) << "an earlier slot waits, and the maker acts once";
    Calls().clear();
    other.StepFrames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"I", "M"}));
}

}  // namespace
