// The daily missions screen: the three groups in order, the claim, the refresh into the done group, the
// renewal text, and the way back to the main menu.
#include <gtest/gtest.h>

#include <vector>

#include "FeatureFixture.h"
#include "features/DailyMission.h"
#include "features/DailyMissionMenu.h"
#include "features/FeatureLinks.h"

namespace featuretest {
namespace {

using GameFeatures::DailyMission;
using GameFeatures::DailyMissionSystem;

// Runs the daily missions screen on simulated time with five fixed missions and reads back what it
// shows, pays and saves. SetUp puts the missions built by Make into the shared mission system and
// adds a probe in place of the main menu. The screen tests open the menu, call OnEnter and then
// step the clock, because the list, the claim and the closing are checked after set amounts of
// time. Listed and ItemOf read the result from the active children of the scroll list.
DailyMission Make(int id, int progress, int requirement, bool claimed, int item, int number) {
    DailyMission m;
    m.mId = id;
    m.mType = id;
    m.mTitle = "Mission " + std::to_string(id);
    m.mCurrentProcess = progress;
    m.mRequirement = requirement;
    m.mClaimed = claimed;
    m.mInvenItemID = item;
    m.mNumber = number;
    return m;
}

// Is a component so that it can sit on the MainMenu object, and a MainMenuPort so that the screen
// can call it. It only counts the returns; opening the idle reward does nothing.
class MainMenuProbe : public platform::Component, public GameFeatures::MainMenuPort {
  public:
    void BackToMainMenu() override { ++mBacks; }
    void OnOpenIdleReward() override {}
    int mBacks = 0;
};

class DailyMissionMenuTest : public FeatureScreenTest {
  protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        // Has to run first, since the next line dereferences the config. Working on a copy and
        // replacing only the mission list keeps the config's other fields as they were
        // initialised.
        DailyMissionSystem::Instance().InitMissionConfig();
        GameFeatures::DailyMissionConfig config = *DailyMissionSystem::Instance().GetConfig();
        // The three groups are mixed on purpose, so that the order on the screen differs from the
        // order in this list and a missing sort would be noticed.
        config.mListMission = {Make(1, 2, 5, false, playerProfile::ITEM_COIND, 300),
                               Make(2, 5, 5, true, playerProfile::ITEM_CASH, 10),
                               Make(3, 5, 5, false, playerProfile::ITEM_COIND, 100),
                               Make(4, 0, 3, false, playerProfile::ITEM_CASH, 5),
                               Make(5, 9, 9, false, playerProfile::ITEM_CASH, 20)};
        DailyMissionSystem::Instance().mMissionConfig = config;
        platform::GameObject& menuObject = world.CreateObject("MainMenu", &Canvas());
        mainMenu = &menuObject.AddComponent<MainMenuProbe>();
    }

    /// Mission ids of the listed items, top to bottom.
    static std::vector<int> Listed(const DailyMissionMenu& screen) {
        std::vector<int> ids;
        for (platform::GameObject* child : screen.scrollListObj->GetTransform().Children()) {
            // Hidden children do not count as listed, even if they still carry a mission id.
            if (!child->ActiveSelf()) continue;
            if (auto* item = child->GetComponent<MissionItem>()) ids.push_back(item->mMissionID);
        }
        return ids;
    }
    // Returns null when no active item shows the mission. Look the item up again after a refresh,
    // as the claim test does, because an item held from before need not show the same mission any
    // more.
    static MissionItem* ItemOf(const DailyMissionMenu& screen, int id) {
        for (platform::GameObject* child : screen.scrollListObj->GetTransform().Children()) {
            auto* item = child->GetComponent<MissionItem>();
            if (item && child->ActiveSelf() && item->mMissionID == id) return item;
        }
        return nullptr;
    }

    MainMenuProbe* mainMenu = nullptr;
};

TEST_F(DailyMissionMenuTest, ListsClaimableThenInProgressThenDoneKeepingListOrder) {
    auto& screen = Open<DailyMissionMenu>("UI/Menus/DailyMissionMenu");
    screen.OnEnter();
    mHeadless.StepSeconds(0.5f);
    // Missions 3 (5/5) and 5 (9/9) are complete and unclaimed, 1 (2/5) and 4 (0/3) are still
    // running, and 2 is claimed. Inside a group the order of the config stays.
    EXPECT_EQ(Listed(screen), (std::vector<int>{3, 5, 1, 4, 2}));

    MissionItem* inProgress = ItemOf(screen, 1);
    ASSERT_NE(inProgress, nullptr);
    EXPECT_EQ(inProgress->alarmIcon->mSprite, MissionItem::ICON_IN_PROGRESS);
    EXPECT_TRUE(inProgress->progressObj->ActiveSelf());
    EXPECT_FALSE(inProgress->doneObj->ActiveSelf());
    EXPECT_EQ(TextOf(&inProgress->sliderProgress->GetGameObject()), "2/5");
    EXPECT_EQ(inProgress->numberProgressRW->mText, "x300");

    MissionItem* done = ItemOf(screen, 2);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->alarmIcon->mSprite, MissionItem::ICON_DONE);
    EXPECT_FALSE(done->buttonClaim->mInteractable);
    EXPECT_EQ(TextOf(&done->buttonClaim->GetGameObject()), MissionItem::CLAIMED_TEXT);
    EXPECT_EQ(done->iconDoneRW->mSprite, "UI/ItemsIcon/icon_gem");

    MissionItem* claimable = ItemOf(screen, 3);
    ASSERT_NE(claimable, nullptr);
    EXPECT_EQ(claimable->alarmIcon->mSprite, MissionItem::ICON_CLAIMABLE);
    EXPECT_TRUE(claimable->buttonClaim->mInteractable);
}

TEST_F(DailyMissionMenuTest, AClaimPaysOnceSavesAndMovesTheMissionToTheDoneGroup) {
    auto& screen = Open<DailyMissionMenu>("UI/Menus/DailyMissionMenu");
    screen.OnEnter();
    mHeadless.StepSeconds(0.5f);
    const int coins = Coins();
    // These are missions 3 and 5. Claiming 3 leaves one.
    ASSERT_EQ(DailyMissionSystem::Instance().GetClaimableCount(), 2);

    MissionItem* item = ItemOf(screen, 3);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->buttonClaim->Click());
    EXPECT_FALSE(item->buttonClaim->Click());  // a second tap finds the button off
    item->ClaimItem();                         // and a call past the button pays nothing either
    EXPECT_EQ(Coins(), coins + 100);
    EXPECT_EQ(DailyMissionSystem::Instance().GetClaimableCount(), 1);
    // Index 2 is mission 3: the saved list keeps the order of the config, and only the screen
    // moves a claimed mission down.
    EXPECT_EQ(Stored(MissionPath())["mListMission"][2]["mClaimed"], true);
    EXPECT_EQ(Stored(SavePath())["mInventory"]["mItemList"][0]["mNumOfItem"], coins + 100);

    // Until the collect effect has flown the list stays as it was; then the claimed mission moves down and
    // the screen's own coin counter has rolled to the new total.
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(Listed(screen), (std::vector<int>{3, 5, 1, 4, 2}));
    // Makes 1.7 seconds since the claim, so the refresh must fall between 1.0 and 1.7 seconds.
    // Mission 3 then comes after 2 because the done group follows the config's order as well.
    mHeadless.StepSeconds(0.7f);
    EXPECT_EQ(Listed(screen), (std::vector<int>{5, 1, 4, 2, 3}));
    platform::GameObject* coinChip = platform::FindDescendant(screen.GetGameObject(), "CoinChip");
    ASSERT_NE(coinChip, nullptr);
    EXPECT_EQ(platform::FindDescendant(*coinChip, "Amount")->GetComponent<platform::ui::Text>()->mText,
              std::to_string(coins + 100));
    EXPECT_EQ(TextOf(&ItemOf(screen, 3)->buttonClaim->GetGameObject()), MissionItem::CLAIMED_TEXT);
}

TEST_F(DailyMissionMenuTest, TheRenewalTextCountsToTheNextUtcMidnight) {
    struct Case {
        platform::DateTime now;
        const char* text;
    };
    // Minutes are rounded up, so the 30 seconds left at 23:59:30 read as 1 min and not 0. Exactly
    // at midnight the count is a full 24 hours, and the last case also crosses into a new year.
    const Case cases[] = {
        {platform::DateTime::FromParts(2026, 3, 10, 12), "New missions in 12 h 0 min (00:00 UTC)"},
        {platform::DateTime::FromParts(2026, 3, 10, 23, 59, 30), "New missions in 0 h 1 min (00:00 UTC)"},
        {platform::DateTime::FromParts(2026, 12, 31, 0, 0, 0), "New missions in 24 h 0 min (00:00 UTC)"},
    };
    for (const Case& c : cases) {
        // RenewText is static and follows the fixture's clock, so setting the clock is enough and
        // no screen has to be opened.
        mClock.Set(c.now);
        EXPECT_EQ(DailyMissionMenu::RenewText(), c.text);
    }
}

TEST_F(DailyMissionMenuTest, CloseSlidesOutHidesAndReturnsToTheMainMenu) {
    auto& screen = Open<DailyMissionMenu>("UI/Menus/DailyMissionMenu");
    screen.OnEnter();
    mHeadless.StepSeconds(0.5f);
    ASSERT_TRUE(screen.GetGameObject().ActiveSelf());
    ASSERT_TRUE(ButtonUnder(screen.GetGameObject(), "CloseBtn")->Click());
    // The click only starts the slide. The main menu must not be called until the screen has gone,
    // which the half second stepped below allows for.
    EXPECT_EQ(mainMenu->mBacks, 0);
    mHeadless.StepSeconds(0.5f);
    EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
    EXPECT_EQ(mainMenu->mBacks, 1);
}

}  // namespace
}  // namespace featuretest
