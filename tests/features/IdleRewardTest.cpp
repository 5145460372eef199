// The idle reward: rates and caps, the clock's start and restart, bad stored times, the popup's refresh,
// the claim and the claim doubled by a video, and the chest that opens the popup.
#include <gtest/gtest.h>

#include "FeatureFixture.h"
#include "features/FeatureLinks.h"
#include "features/IdleReward.h"
#include "platform/anim/Animator.h"
#include "platform/fx/Figure.h"
#include "platform/io/Preferences.h"
#include "support/LogGuard.h"

namespace featuretest {
namespace {

using platform::DateTime;
using profiletest::TestNow;
using Outcome = platform::services::ScriptedRewardedVideo::ShowOutcome;

class IdleMenuProbe : public platform::Component, public GameFeatures::MainMenuPort {
  public:
    void BackToMainMenu() override { ++mBacks; }
    void OnOpenIdleReward() override { ++mIdleOpens; }
    int mBacks = 0;
    int mIdleOpens = 0;
};

// Adds a menu object under the canvas for the popup to report back to; the tests never hand it
// over themselves.
class IdleRewardTest : public FeatureScreenTest {
  protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        platform::GameObject& menuObject = world.CreateObject("MainMenu", &Canvas());
        mainMenu = &menuObject.AddComponent<IdleMenuProbe>();
    }
    static void WinStars(int stars) {
        // Three stars per battle, the rest in the last one: 30 stars win battles 1 to 10, and 31
        // would add battle 11 with one star. Zero wins none.
        for (int id = 1; stars > 0; ++id, stars -= 3)
            playerProfile::PlayerProfile::Instance().WinBattle(id, std::min(3, stars));
    }
    static std::string StoredTime() {
        // The fallback text marks a key that was never written, which the first-opening test
        // relies on.
        return platform::Preferences::GetString(IdleRewardMenu::TIME_KEY, "null");
    }
    IdleRewardMenu& OpenPopup() {
        auto& popup = Open<IdleRewardMenu>("UI/Menus/IdleRewardMenu");
        popup.OnEnter();
        // This half second counts towards the popup's refresh timer, so later steps in a test
        // start from about 0.5 s.
        mHeadless.StepSeconds(0.5f);
        return popup;
    }

    IdleMenuProbe* mainMenu = nullptr;
};

TEST_F(IdleRewardTest, AmountsFollowTheStarsAndTheHoursWithinTheirCaps) {
    struct Case {
        int stars;
        double hours;
        IdleAmounts amounts;
    };
    // 30 stars earn 240 coins and 4.5 cash an hour, or 8 and 0.15 per star. Fractions are dropped:
    // one star for half an hour gives 4 coins and 0.075 cash, shown as 0. At 1e12 hours the coins
    // reach 2.4e14, beyond a 32-bit int, so the cap has to come before any narrowing.
    const Case cases[] = {
        {30, 2.5, {600, 11}},          // 2.5 × 4.5 = 11.25 cash
        {30, 200.0, {30000, 900}},     // coins capped, cash under its cap
        {360, 1000.0, {30000, 1000}},  // both capped
        {0, 5.0, {0, 0}},
        {30, -3.0, {0, 0}},  // a start in the future
        {30, 0.0, {0, 0}},
        {30, 1e12, {30000, 1000}},  // a clock far in the future
        {1, 0.5, {4, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdleRewardMenu::Amounts(c.stars, c.hours), c.amounts)
            << c.stars << " stars, " << c.hours << " h";
    }
    EXPECT_EQ(IdleRewardMenu::CashRateText(30), "Cash earn: 4.5/h");
    EXPECT_EQ(IdleRewardMenu::CashRateText(0), "Cash earn: 0.0/h");
}

TEST_F(IdleRewardTest, TheFirstOpeningStartsTheClockAndShowsNothingGathered) {
    WinStars(30);
    ASSERT_EQ(StoredTime(), "null");
    auto& popup = OpenPopup();
    // Opening the popup writes the start time; without that, each opening would find nothing to
    // count from.
    EXPECT_EQ(StoredTime(), TestNow().ToText());
    EXPECT_EQ(popup.mCoinRewar->mText, "x0");
    EXPECT_EQ(popup.mCashRewar->mText, "x0");
    EXPECT_FALSE(popup.mClaimBtn->mInteractable);
    EXPECT_FALSE(popup.mx4Btn->mInteractable);
    EXPECT_EQ(popup.mTotalStar->mText, "30");
    EXPECT_EQ(popup.mCoinEarnTxt->mText, "Coin earn: 240/h");
    EXPECT_EQ(popup.mCashEarnTxt->mText, "Cash earn: 4.5/h");

    // Open, the popup refreshes 5 s after opening, then every 10 s, without re-judging the buttons.
    mClock.AdvanceSeconds(9000);  // 2.5 h
    // About 4.5 s after opening, just short of the first refresh, so the 2.5 hours on the clock do
    // not show yet. The next second crosses the 5 s mark.
    mHeadless.StepSeconds(4.0f);
    EXPECT_EQ(popup.mCoinRewar->mText, "x0");
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(popup.mCoinRewar->mText, "x600");
    EXPECT_EQ(popup.mCashRewar->mText, "x11");
    mClock.AdvanceSeconds(1800);
    mHeadless.StepSeconds(10.0f);
    // 9000 s + 1800 s make 3 hours, and 3 × 240 = 720.
    EXPECT_EQ(popup.mCoinRewar->mText, "x720");
}

TEST_F(IdleRewardTest, AClaimPaysWhatGatheredRestartsTheClockAndCloses) {
    WinStars(30);
    // 9:30 to the fixed noon is 2.5 hours: 600 coins, and 11.25 cash cut to 11.
    platform::Preferences::SetString(IdleRewardMenu::TIME_KEY,
                                     DateTime::FromParts(2026, 3, 10, 9, 30).ToText());
    auto& popup = OpenPopup();
    ASSERT_EQ(popup.mCoinRewar->mText, "x600");
    ASSERT_TRUE(popup.mClaimBtn->mInteractable);
    const int coins = Coins();
    const int cash = Cash();
    mEvents.mEvents.clear();

    ASSERT_TRUE(popup.mClaimBtn->Click());
    // No frame has run since the click, so the popup is still open. The restarted clock, not the
    // closing, is what leaves this claim empty.
    popup.ClaimReward(false);  // a second claim pays nothing
    EXPECT_EQ(Coins(), coins + 600);
    EXPECT_EQ(Cash(), cash + 11);
    EXPECT_EQ(Stored(SavePath())["mInventory"]["mItemList"][0]["mNumOfItem"], coins + 600);
    EXPECT_EQ(StoredTime(), TestNow().ToText());
    EXPECT_EQ(popup.mCoinRewar->mText, "x0");
    // One event for two claims: the empty one reports nothing, and the cash has no event of its
    // own.
    EXPECT_EQ(mEvents.mEvents,
              (std::vector<platform::services::AnalyticsEvent>{{"IdleReward", "RewardCoin", 600}}));
    mHeadless.StepSeconds(2.5f);
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
    // The popup returns to the menu once, although a claim was made twice.
    EXPECT_EQ(mainMenu->mBacks, 1);
}

TEST_F(IdleRewardTest, AWatchedVideoDoublesTheClaimAndOneClosedEarlyPaysNothing) {
    WinStars(30);
    MakeAds();
    struct Case {
        Outcome outcome;
        int coins;
        int cash;
    };
    for (const Case& c : {Case{Outcome::CLOSED_EARLY, 0, 0}, Case{Outcome::WATCHED, 1200, 22}}) {
        // Written anew for each round, so both start from 2.5 hours whatever the round before did
        // to the clock.
        platform::Preferences::SetString(IdleRewardMenu::TIME_KEY,
                                         DateTime::FromParts(2026, 3, 10, 9, 30).ToText());
        auto& popup = OpenPopup();
        mHeadless.StepSeconds(1.0f);  // a video is ready again
        const int coins = Coins();
        const int cash = Cash();
        mVideo.mShowOutcomes = {c.outcome};
        // Despite the name of the button, a watched video pays double: 2 × 600 = 1200 coins and 2
        // × 11 = 22 cash.
        ASSERT_TRUE(popup.mx4Btn->Click());
        mHeadless.StepSeconds(0.5f);
        EXPECT_EQ(Coins() - coins, c.coins);
        EXPECT_EQ(Cash() - cash, c.cash);
        EXPECT_FALSE(popup.mx4Btn->GetGameObject().ActiveSelf()) << "hidden until the popup opens again";
        // Closes the popup, lets the closing run out and removes the object, so the next round
        // opens a fresh one with its video button showing.
        popup.OnExit();
        mHeadless.StepSeconds(3.0f);
        world.Destroy(popup.GetGameObject());
        mHeadless.StepFrames(1);
    }
}

TEST_F(IdleRewardTest, BadOrFarAheadStartTimesRestartTheClockWithOneWarning) {
    WinStars(30);
    struct Case {
        const char* stored;
        bool restarted;
    };
    const Case cases[] = {
        {"garbage", true},
        {"9999-12-31T23:59:59Z", true},
        {"2026-03-10T13:00:00Z", false},  // an hour ahead: a clock set back a little; nothing yet
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        platform::Preferences::SetString(IdleRewardMenu::TIME_KEY, c.stored);
        // Reading also repairs: a start time that is rejected is replaced in the preferences by
        // the present time, so the value is looked at again after the call.
        const std::optional<DateTime> start = IdleRewardMenu::ReadStartTime();
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(StoredTime(), c.restarted ? TestNow().ToText() : c.stored);
        // Nothing has gathered in either outcome: a restarted clock gives 0 hours, and the kept
        // 13:00 gives -1, which counts as nothing.
        EXPECT_EQ(IdleRewardMenu::Amounts(30, DateTime::HoursBetween(*start, TestNow())),
                  (IdleAmounts{0, 0}));
    }
    EXPECT_TRUE(testsupport::Logged("is not a time"));
    EXPECT_TRUE(testsupport::Logged("lies far ahead"));
}

TEST_F(IdleRewardTest, TheChestOpensThenBringsUpThePopupAndClosesWithTheMenu) {
    platform::GameObject& chestObject = world.CreateObject(IdleChestCtrl::OBJECT_NAME);
    auto& figure = chestObject.AddComponent<platform::Figure>();
    figure.mKind = "chest";
    auto& chest = chestObject.AddComponent<IdleChestCtrl>();
    // The chest gets the menu's object, not the probe itself, so it has to find the menu interface
    // among that object's components.
    chest.mMainMenu.Reset(&mainMenu->GetGameObject());
    mHeadless.StepFrames(1);

    chest.OnOpen();
    // At 0.5 s the picture has changed but the popup has not been asked for; by 0.9 s it has,
    // exactly once. The delay lets the opening be seen.
    mHeadless.StepSeconds(0.5f);
    EXPECT_EQ(mainMenu->mIdleOpens, 0);
    EXPECT_EQ(figure.mKind, "chest_open");
    mHeadless.StepSeconds(0.4f);
    EXPECT_EQ(mainMenu->mIdleOpens, 1);

    chest.OnClose();
    mHeadless.StepFrames(1);
    // Closing puts the shut picture back, ready for the next opening.
    EXPECT_EQ(figure.mKind, "chest");
    chest.OnClose();  // closing a shut chest changes nothing
    EXPECT_FALSE(chest.IsOpen());
}

}  // namespace
}  // namespace featuretest
