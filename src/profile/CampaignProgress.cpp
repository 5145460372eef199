// Where the player stands in the campaign.
#include "profile/CampaignProgress.h"

#include <algorithm>

#include "catalogue/BattleConfig.h"
#include "profile/PlayerProfile.h"

namespace playerProfile {

int LastCampaignBattle() {
    int last = 0;
    for (const battleConfig::BattleConfig& battle :
         battleConfig::BattleConfigMng::Instance().GetListBattle()) {
        // Takes the highest id, so the order of the catalogue does not matter.
        last = std::max(last, battle.mId);
    }
    return last;
}

bool IsCampaignComplete(const PlayerProfile& profile) {
    const int last = LastCampaignBattle();
    // Without the test for zero, an empty catalogue would count as a finished campaign. With 30 as
    // the last battle, 30 is unfinished and 31 complete.
    return last > 0 && profile.mCurrentBattleID > last;
}

}  // namespace playerProfile
