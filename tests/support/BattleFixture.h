// A headless battlefield for battle tests: engine systems and battle types registered, the shipped catalogue
// loaded, a field built from inline JSON or a scene, and units spawned by troop id, level and side.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "platform/core/World.h"
#include "profile/PlayerProfile.h"
#include "support/HeadlessWorld.h"

namespace platform {
class Animator;
}

namespace testsupport {

/// Troop ids of the shipped catalogue that the battle tests spawn most.
constexpr int SPEARMAN = 0;
constexpr int ARCHER = 1;
constexpr int GRUNT = 100;  ///< the enemy's first troop

/// The animator on a unit's object; every spawned unit has one.
platform::Animator& AnimatorOf(CharactorBehavior& unit);

/// How a unit is spawned; the defaults are what a portal does, minus the UI.
struct SpawnOptions {
    std::optional<int> side;  ///< fight for this side instead of the template's (tag, layer, weapons)
    bool withUI = false;      ///< give it a hit-point bar, a level label and icons
    bool registerWithCommander = true;

    static SpawnOptions WithUI() {
        SpawnOptions o;
        o.withUI = true;
        return o;
    }
    static SpawnOptions OnSide(int side) {
        SpawnOptions o;
        o.side = side;
        return o;
    }
};

/// Registers every component type once, loads the shipped catalogue when it is empty, points the
/// resources at the source assets and gives the player the four formations at level 1; all of it is
/// put back when the fixture goes.
class BattleField {
  public:
    explicit BattleField(unsigned long long seed = 12345);
    ~BattleField();
    BattleField(const BattleField&) = delete;
    BattleField& operator=(const BattleField&) = delete;

    platform::World& world() { return mHeadless.world(); }
    void StepSeconds(float seconds) { mHeadless.StepSeconds(seconds); }
    void StepFrames(int frames) { mHeadless.StepFrames(frames); }

    /// A small field: walkable from (-20, -10) to (20, 70), both sides' formations (four each, with
    /// `slotsPerForm` slots 1.5 apart, the player's first row at z = 10, the enemy's at z = 40),
    /// the two commanders, a camera and "MainUI" with its containers. False with a logged error on a
    /// bad document.
    bool BuildSmallField(int slotsPerForm = 5);
    /// Builds the objects of a scene document given as JSON text.
    bool BuildFromJson(std::string_view sceneJson);
    /// Loads a scene of the assets ("TestBattlefield").
    bool LoadScene(std::string_view name);

    /// A unit as a portal makes it: the troop's template at `position`, facing the enemy, set up from
    /// the catalogue at `level`, registered with its side's commander. Null when the troop, the level or
    /// the template is missing.
    CharactorBehavior* Spawn(int troopId, int level, platform::Vector3 position,
                             const SpawnOptions& options = {});

    /// Turns a unit into a training dummy: its agent is switched off, so it stays where it is put and
    /// never picks a target (it still takes hits, reacts and dies).
    static void Freeze(CharactorBehavior& unit);
    /// Puts a unit somewhere at once (a frozen one stays there).
    static void Place(CharactorBehavior& unit, platform::Vector3 position);

    TheCommanderCtrl* Commander(int side);
    /// Units of the side still in the world (dying ones included), in creation order.
    std::vector<CharactorBehavior*> Units(int side);
    int AliveCount(int side);
    /// Runs frames until one side has no living unit or `maxSeconds` pass; the winning side, or -1.
    int FightUntilOneSideIsGone(float maxSeconds);

    /// The player's army profile (formation levels), restored afterwards.
    playerProfile::ArmyProfile& Army() { return playerProfile::PlayerProfile::Instance().GetArmyProfile(); }

  private:
    HeadlessWorld mHeadless;
    std::filesystem::path mOldRoot;
    playerProfile::PlayerProfile mSavedProfile;
};

/// gtest base: one battlefield per test.
class BattleTest : public testing::Test {
  protected:
    BattleField battle;
};

/// The small field of BuildSmallField as a scene document, for tests that change it before building.
nlohmann::json SmallFieldScene(int slotsPerForm);

}  // namespace testsupport
