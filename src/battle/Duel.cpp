// Two armies on an open field, fought out headless.
#include "battle/Duel.h"

#include <charconv>

#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "profile/PlayerProfile.h"

namespace duel {
namespace {

constexpr const char* FIELD_SCENE = "TestBattlefield";
constexpr int RANK_WIDTH = 20;        ///< units side by side in a rank
constexpr float FILE_SPACING = 1.5f;  ///< world units between neighbours in a rank
constexpr float RANK_SPACING = 1.2f;  ///< world units between ranks
constexpr float FRONT_A = -4.0f;      ///< z of side 0's first rank; its ranks go back toward −z
constexpr float FRONT_B = 24.0f;      ///< z of side 1's first rank; its ranks go back toward +z
constexpr int MAX_UNITS_A_SIDE = 400;

bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

platform::Vector3 RankPosition(int side, int index) {
    const float x = (static_cast<float>(index % RANK_WIDTH) - (RANK_WIDTH - 1) * 0.5f) * FILE_SPACING;
    const float back = static_cast<float>(index / RANK_WIDTH) * RANK_SPACING;
    return {x, 0.0f, side == 0 ? FRONT_A - back : FRONT_B + back};
}

bool SpawnArmy(platform::World& world, int side, const std::vector<ArmyGroup>& army, std::string* error) {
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
                troop->GetUnitTemplatePath(), RankPosition(side, index),
                platform::Quaternion::Euler(0, side == 0 ? 0.0f : 180.0f, 0));
            auto* unit = object ? object->GetComponent<CharactorBehavior>() : nullptr;
            if (!unit) {
                *error = "troop " + std::to_string(group.mTroopId) + " has no unit template at '" +
                         troop->GetUnitTemplatePath() + "'";
                return false;
            }
            // A template is one side's; a duel may put any troop on either side.
            unit->mType = side;
            object->SetTag(side == 0 ? "CELL_TAG" : "VIRUS_TAG");
            unit->SetUpAttribute(*stats);
            unit->mTroopId = group.mTroopId;
            unit->mAtkType = stats->mAtkRange > 4.0f ? TROOP_ATK_RANGE : TROOP_ATK_SHORT;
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

int Total(const std::vector<ArmyGroup>& army) {
    int total = 0;
    for (const ArmyGroup& g : army) total += g.mCount;
    return total;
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
        if (!world.Scenes().LoadSceneNow(FIELD_SCENE, &sceneError)) {
            *error = sceneError;
        } else if (SpawnArmy(world, 0, options.mArmyA, error) && SpawnArmy(world, 1, options.mArmyB, error)) {
            if (options.mFormA >= 0) {
                world.Step();
                world.Find("TheCommander")->GetComponent<TheCommanderCtrl>()->ActiveFrom(options.mFormA);
            }
            DuelResult r;
            const long long maxFrames =
                static_cast<long long>(options.mMaxSeconds / world.GetTime().FixedStep()) + 1;
            while (r.mFrames < maxFrames) {
                world.Step();
                ++r.mFrames;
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
