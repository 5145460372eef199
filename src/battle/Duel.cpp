// Two armies on an open field, fought out headless.
#include "battle/Duel.h"

#include <algorithm>
#include <charconv>

#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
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
/// Armies up to this size stand in ranks of RANK_WIDTH on the scene's own field; larger ones in wider
/// ranks on a field made larger to hold them.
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

platform::Vector3 RankPosition(int side, int index, int rankWidth) {
    const float x =
        (static_cast<float>(index % rankWidth) - static_cast<float>(rankWidth - 1) * 0.5f) * FILE_SPACING;
    const float back = static_cast<float>(index / rankWidth) * RANK_SPACING;
    return {x, 0.0f, side == 0 ? FRONT_A - back : FRONT_B + back};
}

/// Units a rank holds when the larger army has `largest` units.
int RankWidthFor(int largest) {
    return largest <= SMALL_ARMY ? RANK_WIDTH : LARGE_RANK_WIDTH;
}

/// Makes the scene's field wide and deep enough for armies in ranks of LARGE_RANK_WIDTH; false when the
/// scene has no field or it cannot be built that large.
bool WidenField(platform::World& world, int largest, std::string* error) {
    auto* surface = world.FindObjectOfType<platform::NavMeshSurface>();
    if (!surface) {
        *error = std::string("the scene '") + FIELD_SCENE + "' has no navigation field";
        return false;
    }
    const float halfWidth = static_cast<float>(LARGE_RANK_WIDTH) * FILE_SPACING * 0.5f + FIELD_MARGIN;
    const float depth =
        static_cast<float>((largest + LARGE_RANK_WIDTH - 1) / LARGE_RANK_WIDTH) * RANK_SPACING;
    surface->mWalkableMin = {std::min(surface->mWalkableMin.x, -halfWidth),
                             std::min(surface->mWalkableMin.y, FRONT_A - depth - FIELD_MARGIN)};
    surface->mWalkableMax = {std::max(surface->mWalkableMax.x, halfWidth),
                             std::max(surface->mWalkableMax.y, FRONT_B + depth + FIELD_MARGIN)};
    if (!surface->BuildNavMesh()) {
        *error = "the field for armies of " + std::to_string(largest) + " could not be built";
        return false;
    }
    return true;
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
                troop->GetUnitTemplatePath(), RankPosition(side, index, rankWidth),
                platform::Quaternion::Euler(0, side == 0 ? 0.0f : 180.0f, 0));
            auto* unit = object ? object->GetComponent<CharactorBehavior>() : nullptr;
            if (!unit) {
                *error = "troop " + std::to_string(group.mTroopId) + " has no unit template at '" +
                         troop->GetUnitTemplatePath() + "'";
                return false;
            }
            // A template is one side's; a duel may put any troop on either side.
            unit->mType = side;
            object->SetTag(TagOfSide(side));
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
        platform::Random::Shared().Seed(options.mSeed);
        std::string sceneError;
        const int largest = std::max(Total(options.mArmyA), Total(options.mArmyB));
        const int rankWidth = RankWidthFor(largest);
        if (!world.Scenes().LoadSceneNow(FIELD_SCENE, &sceneError)) {
            *error = sceneError;
        } else if ((largest <= SMALL_ARMY || WidenField(world, largest, error)) &&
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

}  // namespace duel
