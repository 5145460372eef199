// Where the player stands in the campaign: complete only once the last battle of the catalogue is won.
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/BattleConfig.h"
#include "profile/CampaignProgress.h"
#include "profile/PlayerProfile.h"

namespace {

// The battle catalogue is shared by the whole process. Its list and its loaded flag are copied
// before each test and put back together afterwards, so later tests find the two in agreement.
class CampaignProgressTest : public testing::Test {
  protected:
    void SetUp() override {
        auto& battles = battleConfig::BattleConfigMng::Instance();
        mSaved = battles.mListBattleConfig;
        mSavedDone = battles.mInitDone;
    }
    void TearDown() override {
        auto& battles = battleConfig::BattleConfigMng::Instance();
        battles.mListBattleConfig = mSaved;
        battles.mInitDone = mSavedDone;
    }
    // Builds a campaign with the ids 1 to count in order, so the last id equals the count; a count
    // of 0 leaves the catalogue empty.
    static void SetBattles(int count) {
        auto& battles = battleConfig::BattleConfigMng::Instance();
        battles.Clear();
        for (int id = 1; id <= count; ++id) {
            battleConfig::BattleConfig battle;
            battle.mId = id;
            battles.mListBattleConfig.push_back(battle);
        }
    }

  private:
    std::vector<battleConfig::BattleConfig> mSaved;
    bool mSavedDone = false;
};

// The campaign is complete once the next battle lies beyond the last one: with 120 battles, 120 is
// still to be won and 121 means done. An empty catalogue is never complete, although 121 is
// greater than its last battle, 0.
TEST_F(CampaignProgressTest, CompleteOnlyPastTheLastBattle) {
    const struct {
        int battles;
        int current;
        bool complete;
    } cases[] = {{120, 1, false}, {120, 120, false}, {120, 121, true}, {120, 500, true},
                 {5, 6, true},    {5, 5, false},     {0, 121, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.battles) + " battles, next " + std::to_string(c.current));
        SetBattles(c.battles);
        playerProfile::PlayerProfile profile;
        profile.mCurrentBattleID = c.current;
        EXPECT_EQ(playerProfile::LastCampaignBattle(), c.battles);
        EXPECT_EQ(playerProfile::IsCampaignComplete(profile), c.complete);
    }
}

}  // namespace
