// Two armies on an open field, fought out headless.
#include "battle/Duel.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "battle/AtkComponent.h"
#include "battle/BattleUnitSystem.h"
#include "battle/CharAtkAnimCtrl.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Layers.h"
#include "profile/PlayerProfile.h"

namespace duel {
namespace {

constexpr const char* FIELD_SCENE = "TestBattlefield";
constexpr int RANK_WIDTH = 20;        ///< units side by side in a rank
constexpr float FILE_SPACING = 1.5f;  ///< world units between neighbours in a rank
constexpr float RANK_SPACING = 1.2f;  ///< world units between ranks
constexpr float FRONT_A = -4.0f;      ///< z of side 0's first rank; its ranks go back toward −z
constexpr float FRONT_B = 24.0f;      ///< z of side 1's first rank; its ranks go back toward +z
constexpr int MAX_UNITS_A_SIDE = 5000;
/// Armies up to this size stand in ranks of RANK_WIDTH; larger ones in wider ranks on a field made larger
/// to hold them.
constexpr int SMALL_ARMY = 400;
constexpr int LARGE_RANK_WIDTH = 100;
constexpr float FIELD_MARGIN = 10.0f;  ///< world units of field around the largest armies' ranks

bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

int Total(const std::vector<ArmyGroup>& army) {
    int total = 0;
    for (const ArmyGroup& g : army) total += g.mCount;
    return total;
}

/// Each side fills its ranks from its own left, a last rank that is not full centred like the others, so
/// the two armies are one picture turned half round: the n-th unit of side 1 stands where the n-th of
/// side 0 would if the field were turned about its centre, and either side, looking at the other, sees
/// the same fight.
platform::Vector3 RankPosition(int side, int index, int armySize, int rankWidth) {
    const int rank = index / rankWidth;
    const int inRank = std::min(rankWidth, armySize - rank * rankWidth);
    const float fromLeft =
        (static_cast<float>(index % rankWidth) - static_cast<float>(inRank - 1) * 0.5f) * FILE_SPACING;
    const float back = static_cast<float>(rank) * RANK_SPACING;
    if (side == 0) return {fromLeft, 0.0f, FRONT_A - back};
    return {-fromLeft, 0.0f, FRONT_B + back};
}

/// Units a rank holds when the larger army has `largest` units.
int RankWidthFor(int largest) {
    return largest <= SMALL_ARMY ? RANK_WIDTH : LARGE_RANK_WIDTH;
}

/// Makes the scene's field the same on both sides of the line between the armies, as wide and deep as
/// the scene's near half and the armies need: neither side has more room behind it or beside it than the
/// other. False when the scene has no field or it cannot be built.
bool FitField(platform::World& world, int largest, int rankWidth, std::string* error) {
    auto* surface = world.FindObjectOfType<platform::NavMeshSurface>();
    if (!surface) {
        *error = std::string("the scene '") + FIELD_SCENE + "' has no navigation field";
        return false;
    }
    const float midline = (FRONT_A + FRONT_B) * 0.5f;
    const float armyHalfWidth = static_cast<float>(rankWidth) * FILE_SPACING * 0.5f + FIELD_MARGIN;
    const float sceneHalfWidth = std::min(-surface->mWalkableMin.x, surface->mWalkableMax.x);
    const float halfWidth = std::max(armyHalfWidth, sceneHalfWidth);
    const float depth = static_cast<float>((largest + rankWidth - 1) / rankWidth) * RANK_SPACING;
    const float armyHalfDepth = FRONT_B - midline + depth + FIELD_MARGIN;
    const float sceneHalfDepth =
        std::min(midline - surface->mWalkableMin.y, surface->mWalkableMax.y - midline);
    const float halfDepth = std::max(armyHalfDepth, sceneHalfDepth);
    surface->mWalkableMin = {-halfWidth, midline - halfDepth};
    surface->mWalkableMax = {halfWidth, midline + halfDepth};
    if (!surface->BuildNavMesh()) {
        *error = "the field for armies of " + std::to_string(largest) + " could not be built";
        return false;
    }
    return true;
}

/// The layer of the other side that plays the same part ("Player" and "Enemy", their towers, their
/// weapons); a layer with no counterpart stays.
int OtherSideLayer(int layer) {
    static constexpr std::pair<const char*, const char*> PAIRS[] = {
        {"Player", "Enemy"}, {"PlayerTower", "EnemyTower"}, {"PlayerWeapon", "EnemyWeapon"}};
    for (const auto& [mine, theirs] : PAIRS) {
        const int a = platform::LayerMask::NameToLayer(mine);
        const int b = platform::LayerMask::NameToLayer(theirs);
        if (layer == a) return b;
        if (layer == b) return a;
    }
    return layer;
}

platform::LayerMask OtherSideMask(platform::LayerMask mask) {
    platform::LayerMask out;
    for (int layer = 0; layer < platform::LAYER_COUNT; ++layer) {
        if (mask.Contains(layer)) out = out | platform::LayerMask::Of({OtherSideLayer(layer)});
    }
    return out;
}

void MoveLayersToOtherSide(platform::GameObject& object) {
    object.SetLayer(OtherSideLayer(object.Layer()));
    for (platform::GameObject* child : object.GetTransform().Children()) MoveLayersToOtherSide(*child);
}

/// Turns a unit made from the other side's template into one of `side`: its tag, its side, the layers
/// its body and weapons sit on and the layers its weapons and special attacks search. Without the
/// weapons, a lance would still spare the foes of the template's side and an area blow would search
/// the wrong layer.
void PutOnSide(platform::GameObject& object, CharactorBehavior& unit, int side) {
    object.SetTag(TagOfSide(side));
    if (unit.mType == side) return;
    unit.mType = side;
    MoveLayersToOtherSide(object);
    for (AtkComponent* weapon : object.GetComponentsInChildren<AtkComponent>(true)) {
        weapon->mType = side;
        weapon->mEnemyLayer = OtherSideMask(weapon->mEnemyLayer);
    }
    for (CharAtkAnimCtrl* special : object.GetComponentsInChildren<CharAtkAnimCtrl>(true)) {
        special->mHumanLayer = OtherSideMask(special->mHumanLayer);
        special->mEnemyLayer = OtherSideMask(special->mEnemyLayer);
    }
}

bool SpawnArmy(platform::World& world, int side, const std::vector<ArmyGroup>& army, int rankWidth,
               std::string* error) {
    auto* commander =
        world.Find(side == 0 ? "TheCommander" : "EnemyCommander")->GetComponent<TheCommanderCtrl>();
    int index = 0;
    for (const ArmyGroup& group : army) {
        const armyConfig::TroopConfig* troop =
            armyConfig::ArmyConfig::Instance().GetTroopConfigById(group.mTroopId);
        const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(group.mLevel) : nullptr;
        if (!stats) {
            *error =
                "no troop " + std::to_string(group.mTroopId) + " at level " + std::to_string(group.mLevel);
            return false;
        }
        for (int i = 0; i < group.mCount; ++i, ++index) {
            platform::GameObject* object = platform::Resources::Instantiate(
                troop->GetUnitTemplatePath(), RankPosition(side, index, Total(army), rankWidth),
                platform::Quaternion::Euler(0, side == 0 ? 0.0f : 180.0f, 0));
            auto* unit = object ? object->GetComponent<CharactorBehavior>() : nullptr;
            if (!unit) {
                *error = "troop " + std::to_string(group.mTroopId) + " has no unit template at '" +
                         troop->GetUnitTemplatePath() + "'";
                return false;
            }
            // A template is one side's; a duel may put any troop on either side.
            PutOnSide(*object, *unit, side);
            unit->SetUpAttribute(*stats);
            unit->mTroopId = group.mTroopId;
            unit->mAtkType = AtkTypeForRange(stats->mAtkRange);
            unit->SetupLevel(group.mLevel);
            unit->SetCommander(commander);
            commander->AddTroop(object);
        }
    }
    return true;
}

int Alive(platform::World& world, const char* tag) {
    int alive = 0;
    world.ForEachWithTag(tag, [&alive](platform::GameObject& o) {
        const auto* unit = o.GetComponent<CharactorBehavior>();
        if (unit && unit->IsAlive()) ++alive;
    });
    return alive;
}

}  // namespace

bool ParseArmy(std::string_view text, std::vector<ArmyGroup>& out, std::string* error) {
    out.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::size_t a = part.find(':');
        const std::size_t b = a == std::string_view::npos ? a : part.find(':', a + 1);
        ArmyGroup g;
        if (b == std::string_view::npos || !ParseInt(part.substr(0, a), g.mTroopId) ||
            !ParseInt(part.substr(a + 1, b - a - 1), g.mLevel) || !ParseInt(part.substr(b + 1), g.mCount) ||
            g.mCount < 1) {
            *error = "'" + std::string(part) + "' is not TROOP:LEVEL:COUNT with a count of at least 1";
            return false;
        }
        out.push_back(g);
    }
    if (out.empty()) {
        *error = "an army needs at least one TROOP:LEVEL:COUNT";
        return false;
    }
    if (Total(out) > MAX_UNITS_A_SIDE) {
        *error = "an army may have at most " + std::to_string(MAX_UNITS_A_SIDE) + " units";
        return false;
    }
    return true;
}

std::optional<DuelResult> RunDuel(const DuelOptions& options, std::string* error) {
    // Formation bonuses of side 0 come from the profile: a new player's, never the saved one.
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    const playerProfile::PlayerProfile saved = profile;
    playerProfile::PlayerProfile fresh;
    if (auto text = platform::Resources::LoadText(playerProfile::PlayerProfile::DEFAULT_PROFILE)) {
        fresh.IniPlayerProfile(*text);
    }
    fresh.mInitialDone = true;
    profile = fresh;

    std::optional<DuelResult> result;
    {
        platform::World world;
        // Headless: nothing draws the units' bars.
        world.System<BattleUnitSystem>().SetWidgetsDrawn(false);
        platform::Random::Shared().Seed(options.mSeed);
        std::string sceneError;
        const int largest = std::max(Total(options.mArmyA), Total(options.mArmyB));
        const int rankWidth = RankWidthFor(largest);
        if (!world.Scenes().LoadSceneNow(FIELD_SCENE, &sceneError)) {
            *error = sceneError;
        } else if (FitField(world, largest, rankWidth, error) &&
                   SpawnArmy(world, 0, options.mArmyA, rankWidth, error) &&
                   SpawnArmy(world, 1, options.mArmyB, rankWidth, error)) {
            if (options.mFormA >= 0) {
                world.Step();
                world.Find("TheCommander")->GetComponent<TheCommanderCtrl>()->ActiveFrom(options.mFormA);
            }
            DuelResult r;
            const long long maxFrames =
                static_cast<long long>(options.mMaxSeconds / world.GetTime().FixedStep()) + 1;
            const int units = Total(options.mArmyA) + Total(options.mArmyB);
            while (r.mFrames < maxFrames) {
                world.Step();
                ++r.mFrames;
                if (r.mFrames == 1) {
                    r.mUnplaced = units - world.System<platform::NavigationSystem>().PlacedAgentCount();
                }
                r.mSurvivorsA = Alive(world, "CELL_TAG");
                r.mSurvivorsB = Alive(world, "VIRUS_TAG");
                if (r.mSurvivorsA == 0 || r.mSurvivorsB == 0) break;
            }
            r.mGameSeconds = world.GetTime().Now();
            if (r.mSurvivorsA > 0 && r.mSurvivorsB == 0) r.mWinner = 0;
            if (r.mSurvivorsB > 0 && r.mSurvivorsA == 0) r.mWinner = 1;
            result = r;
        }
    }
    profile = saved;
    return result;
}

std::optional<DuelTally> RunDuelSeeds(DuelOptions options, unsigned long long firstSeed,
                                      unsigned long long lastSeed, std::string* error) {
    DuelTally tally;
    for (unsigned long long seed = firstSeed; seed <= lastSeed; ++seed) {
        options.mSeed = seed;
        const std::optional<DuelResult> result = RunDuel(options, error);
        if (!result) return std::nullopt;
        ++tally.mDuels;
        if (result->mWinner == 0) {
            ++tally.mWinsA;
        } else if (result->mWinner == 1) {
            ++tally.mWinsB;
        } else {
            ++tally.mDraws;
        }
        if (seed == lastSeed) break;  // a range ending at the largest seed must not wrap around
    }
    return tally;
}

}  // namespace duel
