// The reset between two tests: the profile and the folders go back to their start, and the daily missions
// hear coin spending again once used after it.
#include <gtest/gtest.h>

#include "features/DailyMission.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "platform/ui/Screen.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "shell/ResetForTests.h"

namespace {

using GameFeatures::DailyMissionSystem;
using playerProfile::Inventory;

TEST(ResetForTests, TheProfileTheFoldersAndTheScreenGoBackToTheirStart) {
    iotest::TempFolder folder;
    ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));
    playerProfile::PlayerProfile::Instance().mCurrentBattleID = 7;
    platform::Screen::SetSize(100, 200);
    ResetForTests();
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().mCurrentBattleID, 1);
    EXPECT_TRUE(platform::DataFolder::Get().empty());
    EXPECT_EQ(platform::Screen::Size().x, static_cast<float>(platform::Screen::DEFAULT_WIDTH));
}

TEST(ResetForTests, TheDailyMissionsSubscribeToCoinSpendingAgainAfterAReset) {
    iotest::TempFolder folder;
    DailyMissionSystem::Instance();
    ASSERT_EQ(Inventory::CoinSpendListeners().Count(), 1u);
    ResetForTests();
    EXPECT_TRUE(Inventory::CoinSpendListeners().Empty());

    ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));
    DailyMissionSystem& missions = DailyMissionSystem::Instance();
    DailyMissionSystem::Instance();
    EXPECT_EQ(Inventory::CoinSpendListeners().Count(), 1u) << "one subscription, however often it is used";
    GameFeatures::DailyMission spend;
    spend.mId = 1;
    spend.mType = GameFeatures::MISSION_USE_COIN;
    spend.mRequirement = 100;
    GameFeatures::DailyMissionConfig config;
    config.mListMission = {spend};
    config.mDayOfYear = 1;
    missions.mMissionConfig = config;
    Inventory::CoinSpendListeners().Invoke(30);
    EXPECT_EQ(missions.mMissionConfig->mListMission[0].mCurrentProcess, 30);
    ResetForTests();
}

}  // namespace
