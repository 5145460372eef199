// Where the player stands in the campaign: the last battle and whether every battle is won.
#pragma once

namespace playerProfile {

class PlayerProfile;

/// The highest campaign battle of the battle catalogue; 0 when none is loaded.
int LastCampaignBattle();

/// Whether the player has won the last campaign battle, so that the next battle number is past the
/// catalogue: there is no further battle to fight, only battles to replay.
bool IsCampaignComplete(const PlayerProfile& profile);

}  // namespace playerProfile
