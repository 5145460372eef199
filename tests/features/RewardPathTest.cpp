// The reward path: its steps, both tracks' items locked and opened by stars, claims that pay once each and
// are kept per track across runs, the progress bar, and the refresh after a battle.
#include <gtest/gtest.h>

#include "FeatureFixture.h"
#include "features/RewardPath.h"

namespace featuretest {
namespace {

using GameFeatures::RewardPathSystem;

// Runs the reward path on a small path of three steps instead of the shipped one. Tests win stars
// through the profile, open the menu, and then read or click the items of the normal and gold
// tracks by their step's position in the list.
class RewardPathTest : public FeatureScreenTest {
  protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        GameFeatures::RewardPathSession session;
        // Each step gives its ID, item, amount and required stars: step 7 pays 100 coins at 30
        // stars. The steps are not in star order, so the last one, at 10 stars, opens first and
        // the highest requirement, 45, belongs to the middle one.
        session.mListItem = {{7, 0, playerProfile::ITEM_COIND, 100, 30},
                             {8, 0, playerProfile::ITEM_CASH, 5, 45},
                             {9, 0, playerProfile::ITEM_BOOK, 2, 10}};
        RewardPathSystem::Instance().mSessionConfig = session;
    }
    // Wins battles of up to three stars until the total is reached, numbering on from those
    // already won: 29 stars are nine battles of 3 and one of 2, and a later call for one star wins
    // battle 11. The IDs stay new as long as earlier wins are numbered from 1 without gaps.
    static void WinStars(int stars) {
        auto& profile = playerProfile::PlayerProfile::Instance();
        for (int id = static_cast<int>(profile.mListWinBattle.size()) + 1; stars > 0; ++id, stars -= 3)
            profile.WinBattle(id, std::min(3, stars));
    }
    RewardPathMenu& OpenScreen() {
        auto& screen = Open<RewardPathMenu>("UI/Menus/RewardPathMenu");
        screen.OnEnter();
        mHeadless.StepSeconds(0.5f);
        return screen;
    }
    static RewardPathItem& Item(platform::Ref<platform::GameObject>& track, int step) {
        return *platform::ChildAt(track.Get(), step)->GetComponent<RewardPathItem>();
    }
};

TEST_F(RewardPathTest, TheShippedPathFitsTheCampaignsStars) {
    // Puts the shipped path in place of the three steps from SetUp, whose highest requirement
    // would be 45.
    RewardPathSystem::Instance().InitReward();
    const GameFeatures::RewardPathSession* session = RewardPathSystem::Instance().GetSessionConfig();
    ASSERT_NE(session, nullptr);
    ASSERT_FALSE(session->mListItem.empty());
    EXPECT_EQ(RewardPathSystem::Instance().GetMaxStarRequire(), 360) << "120 battles of 3 stars";
    EXPECT_EQ(session->mListItem.back().mStarRequire, 360);
    int previous = 0;
    for (const auto& step : session->mListItem) {
        // Starting from 0, the requirement must rise strictly, so no two steps open at the same
        // star count and the first needs at least one star.
        EXPECT_GT(step.mStarRequire, previous) << step.mID;
        EXPECT_GT(step.mNumberOfItem, 0) << step.mID;
        previous = step.mStarRequire;
    }
}

TEST_F(RewardPathTest, StepsReadMissingKeysAsZeroAndNeverNegative) {
    // Negative numbers become 0, absent keys read as 0, and the entry 7, which is not an object,
    // is dropped, leaving two steps of three.
    const auto session = GameFeatures::RewardPathSessionFromText(
        R"({"mListItem": [{"mID": 3, "mNumberOfItem": -50, "mStarRequire": -2}, {"mStarRequire": 12}, 7]})");
    ASSERT_TRUE(session.has_value());
    ASSERT_EQ(session->mListItem.size(), 2u);
    EXPECT_EQ(session->mListItem[0].mID, 3);
    EXPECT_EQ(session->mListItem[0].mNumberOfItem, 0);
    EXPECT_EQ(session->mListItem[0].mStarRequire, 0);
    EXPECT_EQ(session->mListItem[1].mID, 0);
    EXPECT_EQ(session->mListItem[1].mStarRequire, 12);
    // Text without an object holding a list of steps gives no session at all, rather than an empty
    // one.
    for (const char* bad : {"", "[]", "{\"mListItem\": 4}", "not json"}) {
        EXPECT_FALSE(GameFeatures::RewardPathSessionFromText(bad).has_value()) << bad;
    }
}

TEST_F(RewardPathTest, ItemsOpenWhenTheStarsReachTheirStepAfterABattle) {
    // 29 stars are one short of the first step's 30, so a single further star must open it on both
    // tracks. The progress text counts towards 45, the highest requirement on the path.
    WinStars(29);
    auto& screen = OpenScreen();
    EXPECT_EQ(screen.mProcessTxt->mText, "29/45");
    EXPECT_FLOAT_EQ(screen.mSliderBar->Value(), 29.0f);
    RewardPathItem& normal = Item(screen.mNormalPath, 0);
    RewardPathItem& gold = Item(screen.mGoldPath, 0);
    EXPECT_EQ(normal.mValueTxt->mText, "100");
    // The gold track pays three times the normal amount for the same step: 300 against 100.
    EXPECT_EQ(gold.mValueTxt->mText, "300");
    for (RewardPathItem* item : {&normal, &gold}) {
        EXPECT_TRUE(item->mLockObj->ActiveSelf());
        EXPECT_FALSE(item->ClaimButton()->mInteractable);
    }
    EXPECT_FALSE(gold.mForgroundObj->ActiveSelf()) << "the gold track is open to every player";
    EXPECT_TRUE(Item(screen.mNormalPath, 2).ClaimButton()->mInteractable) << "10 stars reached";
    EXPECT_EQ(Item(screen.mNormalPath, 2).mItemIcon->mSprite, "UI/ItemsIcon/icon_book");
    EXPECT_EQ(TextOf(platform::ChildAt(screen.mStarPath.Get(), 1)), "45");

    WinStars(1);
    // The item references taken above are read again after this call, so the refresh has to update
    // the existing items and not rebuild them.
    screen.UpdateUI();
    EXPECT_EQ(screen.mProcessTxt->mText, "30/45");
    for (RewardPathItem* item : {&normal, &gold}) {
        EXPECT_FALSE(item->mLockObj->ActiveSelf());
        EXPECT_TRUE(item->ClaimButton()->mInteractable);
    }
}

TEST_F(RewardPathTest, EachTrackPaysOnceAndIsRememberedOnItsOwn) {
    WinStars(30);
    auto& screen = OpenScreen();
    const int coins = Coins();
    RewardPathItem& normal = Item(screen.mNormalPath, 0);
    ASSERT_TRUE(normal.ClaimButton()->Click());
    normal.OnClaimed();  // a second claim pays nothing
    EXPECT_EQ(Coins(), coins + 100);
    EXPECT_TRUE(normal.mCheckedObj->ActiveSelf());
    EXPECT_FALSE(normal.ClaimButton()->mInteractable);
    EXPECT_TRUE(playerProfile::PlayerProfile::Instance().IsRewardPathItemClaimed(7));
    // The normal claim is stored under the step's own ID, 7, with no entry for the gold track.
    EXPECT_EQ(Stored(SavePath())["mListRewardPathClaimed"], playerProfile::Json::array({7}));

    // Locked items pay nothing, even past their button.
    RewardPathItem& lockedCash = Item(screen.mNormalPath, 1);
    // Calling the handler directly skips the disabled button, so the handler itself must refuse:
    // the step needs 45 stars and the profile has 30.
    lockedCash.OnClaimed();
    EXPECT_FALSE(playerProfile::PlayerProfile::Instance().IsRewardPathItemClaimed(8));

    // A new run: the normal item shows claimed, the gold one of the same step can still be taken.
    world.Destroy(screen.GetGameObject());
    mHeadless.StepFrames(1);
    Load();
    auto& again = OpenScreen();
    EXPECT_TRUE(Item(again.mNormalPath, 0).mCheckedObj->ActiveSelf());
    RewardPathItem& gold = Item(again.mGoldPath, 0);
    ASSERT_TRUE(gold.ClaimButton()->mInteractable);
    ASSERT_TRUE(gold.ClaimButton()->Click());
    // Both payments of the step add up: 100 from the normal track and 300 from the gold one.
    EXPECT_EQ(Coins(), coins + 400);
    // Gold claims are looked up by the step's ID plus an offset, which keeps them apart from
    // normal claims of the same step.
    EXPECT_TRUE(playerProfile::PlayerProfile::Instance().IsRewardPathItemClaimed(
        RewardPathItem::GOLD_CLAIM_BASE + 7));
}

}  // namespace
}  // namespace featuretest
