// Fighting strength of units, groups and sides, and a roll's average worth.
#include "infinite/InfinitePower.h"

#include <algorithm>
#include <cmath>

#include "battle/CharactorBehavior.h"
#include "catalogue/ArmyConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"

namespace infinitePower {
namespace {

/// Rolls drawn to average a level's roll: enough for a mean within about 1 %.
constexpr int ROLL_SAMPLES = 4000;
/// The average is drawn from a source of its own, so asking for it never moves the game's draws.
constexpr std::uint64_t ROLL_SAMPLE_SEED = 0x5eed;

}  // namespace

float UnitPower(int hp, int attack, float attackSpeed) {
    const float product = static_cast<float>(std::max(hp, 0)) * static_cast<float>(std::max(attack, 0)) *
                          std::max(attackSpeed, 0.0f);
    return std::sqrt(product);
}

float UnitPower(const armyConfig::TroopAttribute& stats) {
    return UnitPower(stats.mHp, stats.mAtk, stats.mAtkSpd);
}

float GroupPower(const infiniteRules::TroopGroup& group) {
    const armyConfig::TroopConfig* troop =
        armyConfig::ArmyConfig::Instance().GetTroopConfigById(group.troopId);
    const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(group.level) : nullptr;
    return stats ? static_cast<float>(std::max(group.count, 0)) * UnitPower(*stats) : 0.0f;
}

float SidePower(const platform::World& world, int side) {
    float power = 0.0f;
    world.ForEachWithTag(TagOfSide(side), [&power](platform::GameObject& object) {
        const auto* unit = object.GetComponent<CharactorBehavior>();
        if (unit && unit->IsAlive()) power += UnitPower(unit->mHP, unit->mDame, unit->mAtkSpd);
    });
    return power;
}

float ExpectedRollPower(int level) {
    // The roll's own rule drawn many times: the average follows it whatever its numbers become.
    platform::Random random(ROLL_SAMPLE_SEED);
    double total = 0.0;
    for (int i = 0; i < ROLL_SAMPLES; ++i) total += GroupPower(infiniteRules::RollTroop(random, level));
    return static_cast<float>(total / ROLL_SAMPLES);
}

}  // namespace infinitePower
