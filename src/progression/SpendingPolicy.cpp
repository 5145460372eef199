// The steady player's spending between campaign battles.
#include "progression/SpendingPolicy.h"

#include <optional>

#include "profile/ArmyRules.h"
#include "progression/ProgressionRules.h"

namespace progression {
namespace {

using playerProfile::PlayerProfile;

void UnlockTroopsWithCards(PlayerProfile& profile, std::vector<std::string>& steps) {
    for (int id : TROOP_SCREEN_ORDER) {
        const playerProfile::ArmyDefine* troop = profile.GetArmyProfile().GetArmyDefineById(id);
        if (troop && troop->_card > 0 && UnlockTroop(profile, id))
            steps.push_back("unlock troop " + std::to_string(id));
    }
}

/// The unlocked troop of the lowest level that can be levelled now; none when no troop can.
std::optional<int> NextTroopToLevel(const PlayerProfile& profile) {
    std::optional<int> best;
    int bestLevel = 0;
    for (int id : TROOP_SCREEN_ORDER) {
        if (!playerProfile::CanLevelUpTroop(profile.GetArmyProfile(), profile.GetInventoryProfile(), id))
            continue;
        const int level = profile.GetArmyProfile().GetArmyDefineById(id)->ArmyLevel;
        if (!best || level < bestLevel) {
            best = id;
            bestLevel = level;
        }
    }
    return best;
}

void LevelTroops(PlayerProfile& profile, std::vector<std::string>& steps) {
    while (const std::optional<int> id = NextTroopToLevel(profile)) {
        if (!LevelUpTroop(profile, *id)) return;
        const int level = profile.GetArmyProfile().GetArmyDefineById(*id)->ArmyLevel;
        steps.push_back("level troop " + std::to_string(*id) + " to " + std::to_string(level));
    }
}

void RaiseInitialTroopsWhileAffordable(PlayerProfile& profile, std::vector<std::string>& steps) {
    while (RaiseInitialTroops(profile)) {
        steps.push_back("initial troops to " + std::to_string(profile.mNumOfInitialTroop));
    }
}

/// The portal whose next step is cheapest among those the cash covers; none when no step is affordable.
std::optional<int> CheapestPortalStep(const PlayerProfile& profile) {
    std::optional<int> best;
    int bestPrice = 0;
    for (const playerProfile::PortalDef& portal : profile.GetArmyProfile().GetListPortal()) {
        if (!playerProfile::CanBuyPortalStep(portal, profile.GetInventoryProfile())) continue;
        if (!best || portal.unlockCost < bestPrice) {
            best = portal.mID;
            bestPrice = portal.unlockCost;
        }
    }
    return best;
}

void BuyPortalSteps(PlayerProfile& profile, std::vector<std::string>& steps) {
    while (const std::optional<int> id = CheapestPortalStep(profile)) {
        if (!BuyPortalStep(profile, *id, playerProfile::PORTAL_MAX_LEVEL)) return;
        steps.push_back("portal " + std::to_string(*id) + " step");
    }
}

void BuyCommander(PlayerProfile& profile, std::vector<std::string>& steps) {
    if (UnlockHero(profile, HERO_MAGE)) steps.push_back("unlock the mage");
}

void BuyFormationLevels(PlayerProfile& profile, std::vector<std::string>& steps) {
    const int form = profile.GetArmyProfile().GetSelectedFormId();
    while (BuyFormStep(profile, form)) {
        steps.push_back("formation " + std::to_string(form) + " to level " +
                        std::to_string(FormLevel(profile.GetArmyProfile(), form).value_or(0)));
    }
}

}  // namespace

bool ParseSpendingPolicy(std::string_view name, eSpendingPolicy& out) {
    if (name == "steady") {
        out = eSpendingPolicy::STEADY;
        return true;
    }
    if (name == "hoard") {
        out = eSpendingPolicy::HOARD;
        return true;
    }
    return false;
}

std::vector<std::string> Spend(PlayerProfile& profile, eSpendingPolicy policy) {
    std::vector<std::string> steps;
    if (policy == eSpendingPolicy::HOARD) return steps;
    UnlockTroopsWithCards(profile, steps);
    LevelTroops(profile, steps);
    RaiseInitialTroopsWhileAffordable(profile, steps);
    BuyPortalSteps(profile, steps);
    BuyCommander(profile, steps);
    // Formation levels wait until the mage is bought: the saving would never end otherwise.
    if (profile.IsHeroUnlocked(HERO_MAGE)) BuyFormationLevels(profile, steps);
    return steps;
}

}  // namespace progression
