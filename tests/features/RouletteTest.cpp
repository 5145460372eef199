// The roulette: its counters and their file, the weighted draw, the amounts by stars, a spin from the
// button to the collected reward, and spins earned by video.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FeatureFixture.h"
#include "features/RouleteMenu.h"
#include "features/Roulette.h"
#include "platform/io/Base64.h"
#include "platform/io/Random.h"
#include "support/LogGuard.h"

namespace featuretest {
namespace {

using GameFeatures::RouletteConfig;
using GameFeatures::RouletteSystem;
using platform::DateTime;
using Outcome = platform::services::ScriptedRewardedVideo::ShowOutcome;

// Runs the roulette against a temporary counters file, a set clock and a scripted video service.
// RouletteSystem is a single shared instance whose counters outlive a test, so they are cleared
// before and after each one; tests that read them call Restart first, then either set counters
// directly or spin through the menu.
class RouletteTest : public FeatureScreenTest {
  protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        RouletteSystem::Instance().mSpinConfig.reset();
    }
    void TearDown() override {
        RouletteSystem::Instance().mSpinConfig.reset();
        FeatureScreenTest::TearDown();
    }
    // Imitates a new launch: dropping the counters in memory makes the init take them from the
    // file and the renewal date again.
    static void Restart() {
        RouletteSystem::Instance().mSpinConfig.reset();
        RouletteSystem::Instance().InitRouletteConfig();
    }
    // Needs counters to be present, so Restart must have run; the pointer is used without a check.
    static const RouletteConfig& Counters() { return *RouletteSystem::Instance().GetConfig(); }
    std::filesystem::path SpinPath() const { return mFolder / "lr.abx"; }

    RouleteMenu& OpenScreen() {
        auto& screen = Open<RouleteMenu>("UI/Menus/RouleteMenu");
        screen.OnEnter();
        mHeadless.StepSeconds(0.5f);
        return screen;
    }
    /// Spins and waits for the wheel to stop.
    void SpinOnce(RouleteMenu& screen) {
        // A failed ASSERT here leaves this helper and not the calling test, which goes on and
        // reports its own failures.
        ASSERT_TRUE(screen.SpinButton->Click());
        mHeadless.StepSeconds(RouleteMenu::SPIN_SECONDS + 0.1f);
        ASSERT_TRUE(screen.IsRewardWaiting());
    }
};

TEST_F(RouletteTest, AFirstStartOfTheDayGivesTwoFreeSpinsAndFourVideosAndWritesTheFile) {
    Restart();
    // The values are free spins, videos remaining, most videos in a day, earned spins and the day
    // of the year; 10 March is 31 + 28 + 10 = 69.
    EXPECT_EQ(Counters(), (RouletteConfig{2, 4, 4, 0, 69}));
    const auto stored = Stored(SpinPath());
    std::vector<std::string> keys;
    for (const auto& item : stored.items()) keys.push_back(item.key());
    // Comparing vectors checks the order of the keys in the file as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"mFreeSpin", "mNumberAdsRemain", "mMaxAds", "mTotalSpin",
                                              "mDayOfYear"}));
    EXPECT_EQ(RouletteSystem::Instance().GetSpinsLeft(), 2);
}

TEST_F(RouletteTest, TheCountersRenewOnALaterUtcDateOnly) {
    struct Case {
        const char* name;
        DateTime next;
        bool renews;
    };
    // The new-year case needs more than the day number: 1 January is day 1, lower than the stored
    // 69, and still has to renew. The clock set back also gives a lower day number and must not.
    const Case cases[] = {
        {"same day", DateTime::FromParts(2026, 3, 10, 23, 59), false},
        {"next day", DateTime::FromParts(2026, 3, 11, 0, 1), true},
        {"clock set back", DateTime::FromParts(2026, 3, 9, 12), false},
        {"new year", DateTime::FromParts(2027, 1, 1, 0, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SpinPath());
        // The renewal date is kept in preferences, apart from the file, so both are removed; a
        // date left by the case before would decide this one.
        platform::Preferences::DeleteKey(RouletteSystem::RENEWAL_DATE_KEY);
        mClock.Set(DateTime::FromParts(2026, 3, 10, 12));
        Restart();
        // A partly used day in which each checked counter differs from its new-day value: 0 free
        // spins against 2, 1 video against 4 and 2 earned spins against 0. A renewal, or the lack
        // of one, therefore shows in all three.
        RouletteSystem::Instance().mSpinConfig = RouletteConfig{0, 1, 4, 2, 69};
        RouletteSystem::Instance().SaveData();
        mClock.Set(c.next);
        Restart();
        EXPECT_EQ(Counters().mFreeSpin, c.renews ? 2 : 0);
        EXPECT_EQ(Counters().mTotalSpin, c.renews ? 0 : 2);
        EXPECT_EQ(Counters().mNumberAdsRemain, c.renews ? 4 : 1);
    }
}

TEST_F(RouletteTest, ABadFileIsSetAsideAndAHandEditedOneClampedIntoADay) {
    struct Case {
        const char* name;
        std::string text;
        RouletteConfig expected;
        int corrupt;
    };
    // Text that cannot be decoded, or that holds no object, is set aside as a corrupt copy, while
    // an object with odd values is repaired in place. In the out-of-range case 999 free spins
    // become 2, -3 videos become 0 and the 70 allowed become 4; with all four videos used, 5000
    // earned spins come down to 4. A day of 9999 brings new-day counters, so its 0 free spins are
    // not kept.
    const Case cases[] = {
        {"garbage", "%%%not base64", {2, 4, 4, 0, 69}, 1},
        {"wrong type", platform::base64::Encode(R"({"mFreeSpin": "lots"})"), {2, 4, 4, 0, 69}, 0},
        {"not an object", platform::base64::Encode("[1, 2]"), {2, 4, 4, 0, 69}, 1},
        {"counts out of range",
         platform::base64::Encode(
             R"({"mFreeSpin": 999, "mNumberAdsRemain": -3, "mMaxAds": 70, "mTotalSpin": 5000, "mDayOfYear": 69})"),
         {2, 0, 4, 4, 69},
         0},
        {"a day in the year 9999",
         platform::base64::Encode(R"({"mFreeSpin": 0, "mDayOfYear": 9999})"),
         {2, 4, 4, 0, 69},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied so that the count of corrupt copies below belongs to this case
        // alone.
        std::filesystem::remove_all(mFolder.Path());
        std::filesystem::create_directories(mFolder.Path());
        platform::Preferences::DeleteKey(RouletteSystem::RENEWAL_DATE_KEY);
        iotest::WriteFile(SpinPath(), c.text);
        Restart();
        EXPECT_EQ(Counters(), c.expected);
        EXPECT_EQ(CountFiles("lr.abx.corrupt-"), c.corrupt);
        // The start writes the repaired counters back, so the file agrees with memory before any
        // spin.
        EXPECT_EQ(Stored(SpinPath()), GameFeatures::RouletteConfigToJson(c.expected));
    }
}

/// A counter of the wrong type keeps its new-day value alone, said in one warning with any clamping; a
/// newer version's keys are written back, in the file and in its backup.
TEST_F(RouletteTest, AWronglyTypedCounterFallsBackAloneAndUnknownKeysAreKept) {
    // The free spin of 1 is valid and must survive beside the two bad counters. The video count is
    // text and falls back to 4; the 9 earned spins are then limited to the videos watched, 4 - 4 =
    // 0.
    iotest::WriteFile(SpinPath(), platform::base64::Encode(R"({"mFreeSpin": 1, "mNumberAdsRemain": "two",
        "mMaxAds": 4, "mTotalSpin": 9, "mDayOfYear": 69, "mWheel": {"skin": "gold"}})"));
    // The count is taken just before the start, so the check below proves that both repairs were
    // reported in a single line.
    const std::size_t before = testsupport::LoggedLines().size();
    Restart();
    EXPECT_EQ(Counters().mFreeSpin, 1);
    EXPECT_EQ(Counters().mNumberAdsRemain, 4);
    EXPECT_EQ(Counters().mTotalSpin, 0);  // no video watched while four remain
    EXPECT_EQ(CountFiles("lr.abx.corrupt-"), 0);
    const std::vector<std::string>& lines = testsupport::LoggedLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(
        lines.back(),
        R"(lr.abx: "mNumberAdsRemain" is not a number; kept 4; counters out of range brought back within )"
        "a day's spins");
    RouletteSystem::Instance().SaveData();
    for (const std::filesystem::path& file : {SpinPath(), mFolder / "lr.abx.bak"}) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(Stored(file)["mWheel"], playerProfile::Json::parse(R"({"skin": "gold"})"));
    }
    mClock.Set(DateTime::FromParts(2026, 3, 11, 12));
    Restart();  // a new day renews the counters and keeps the unknown keys
    EXPECT_EQ(Counters().mFreeSpin, 2);
    EXPECT_EQ(Stored(SpinPath())["mWheel"], playerProfile::Json::parse(R"({"skin": "gold"})"));
}

TEST_F(RouletteTest, DrawsLandOnTheirSectorsAndTheRestFallBackToSectorZero) {
    struct Case {
        int draw;
        int sector;
    };
    // The pairs are mostly the first and last draw of a sector: 17 and 36 bound sector 3, which
    // makes 20 draws. Draws 91 to 99 lie past the last sector and go to sector 0.
    const Case cases[] = {{1, 0},  {9, 0},  {10, 1}, {13, 1}, {14, 2}, {16, 2}, {17, 3},
                          {36, 3}, {37, 4}, {42, 4}, {43, 5}, {52, 5}, {53, 6}, {70, 6},
                          {71, 7}, {90, 7}, {91, 0}, {95, 0}, {99, 0}};
    for (const Case& c : cases) EXPECT_EQ(RouleteMenu::SectorOfDraw(c.draw), c.sector) << c.draw;
}

TEST_F(RouletteTest, TheWheelsWeightsHoldOverManySpins) {
    // Expected share of sector i: its weight out of 99, sector 0 also taking the 9 draws above 90. With
    // n draws a count strays from n·p by more than 5 standard deviations, sqrt(n·p·(1−p)), about once in
    // two million runs; the seed is fixed, so the test is also repeatable.
    constexpr int DRAWS = 99000;
    // The weights add up to 99, the number of possible draws. Sector 0 has 9 draws of its own and
    // the 9 left over, which makes 18.
    const double weights[] = {18, 4, 3, 20, 6, 10, 18, 20};
    auto& screen = Open<RouleteMenu>("UI/Menus/RouleteMenu");
    screen.SeedDraws(20260310);
    std::vector<int> counts(RouleteMenu::SECTORS, 0);
    for (int i = 0; i < DRAWS; ++i) ++counts[static_cast<std::size_t>(screen.GetRandomRW())];
    for (int i = 0; i < RouleteMenu::SECTORS; ++i) {
        const double p = weights[i] / 99.0;
        const double expected = DRAWS * p;
        // For sector 2, with 3 draws of 99, 3000 hits are expected and the tolerance is 5 times
        // the square root of 3000 × 96/99, about 270.
        const double tolerance = 5.0 * std::sqrt(DRAWS * p * (1.0 - p));
        EXPECT_NEAR(counts[static_cast<std::size_t>(i)], expected, tolerance) << "sector " << i;
    }
}

TEST_F(RouletteTest, EachRunDrawsItsOwnSpins) {
    std::vector<std::vector<int>> runs;
    for (int run = 0; run < 2; ++run) {
        // The second run starts at another time, a day and a second after the first, and neither
        // run calls SeedDraws, so the screen has to seed itself differently. Two independent runs
        // of twenty draws would match by chance with negligible probability.
        mClock.AdvanceSeconds(86400 + run);
        auto& screen = Open<RouleteMenu>("UI/Menus/RouleteMenu");
        std::vector<int> draws;
        for (int i = 0; i < 20; ++i) draws.push_back(screen.GetRandomRW());
        runs.push_back(draws);
        world.Destroy(screen.GetGameObject());
        mHeadless.StepFrames(1);
    }
    EXPECT_NE(runs[0], runs[1]) << "the same launch would always land on the same sectors";
}

TEST_F(RouletteTest, AmountsGrowWithTheStarTotalOncePerRun) {
    struct Case {
        int base;
        int stars;
        int shown;
    };
    // The expected amounts follow base + base × stars / 50, rounded down after the multiplication:
    // 10 at 49 stars gives 10 + 490 / 50 = 19. Dividing the stars first would lose the 9.
    const Case cases[] = {{10, 100, 30}, {10, 49, 19}, {10, 0, 10}, {500, 360, 4100}, {5, 10, 6}};
    for (const Case& c : cases) EXPECT_EQ(RouleteMenu::ScaledAmount(c.base, c.stars), c.shown) << c.base;

    for (int id = 1; id <= 50; ++id) playerProfile::PlayerProfile::Instance().WinBattle(id, 2);  // 100 stars
    auto& screen = OpenScreen();
    platform::GameObject* sector3 = platform::ChildAt(screen.listItem.Get(), 3);
    EXPECT_EQ(TextOf(sector3), "300");
    screen.OnExit();
    mHeadless.StepSeconds(0.5f);
    // The total is now 103 stars, but entering the same screen again must leave the amounts as
    // they were first scaled.
    playerProfile::PlayerProfile::Instance().WinBattle(51, 3);
    screen.OnEnter();
    mHeadless.StepSeconds(0.5f);
    EXPECT_EQ(TextOf(sector3), "300");
}

TEST_F(RouletteTest, ASpinStopsOnItsSectorAndPaysWhenThePopupCloses) {
    Restart();
    auto& screen = OpenScreen();
    EXPECT_EQ(TextOf(&screen.SpinButton->GetGameObject()), RouleteMenu::FREE_SPIN_TEXT);
    EXPECT_FALSE(screen.AlarmIcon->ActiveSelf());
    const int coins = Coins();
    const int cash = Cash();

    // A fixed seed gives the same sector on every run of the test; the checks below read the
    // result from the screen and do not assume which sector it is.
    screen.SeedDraws(7);
    ASSERT_TRUE(screen.SpinButton->Click());
    EXPECT_FALSE(screen.SpinButton->Click());  // ignored while the wheel turns
    EXPECT_EQ(Counters().mFreeSpin, 1);
    EXPECT_EQ(Stored(SpinPath())["mFreeSpin"], 2);  // charged in the file only once collected
    // Stops midway to look at a moving wheel; the 2.1 seconds stepped further down carry it past
    // the end of the spin.
    mHeadless.StepSeconds(2.0f);
    EXPECT_FALSE(screen.IsRewardWaiting());
    const float halfway = screen.CurrentAngle();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, static_cast<float>(screen._finalAngle));
    mHeadless.StepSeconds(2.1f);
    ASSERT_TRUE(screen.IsRewardWaiting());
    // Once stopped, the angle is brought back within one turn and becomes the start of the next
    // spin: a final angle of 1845 leaves the wheel at 45.
    EXPECT_EQ(screen.CurrentAngle(), static_cast<float>(screen._finalAngle % 360));
    EXPECT_EQ(screen._startAngle, screen._finalAngle % 360);
    EXPECT_TRUE(screen.RewardPopup->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen.RewardPopup->NumberItem->mText, "x" + screen._numberRW);

    const int won = std::stoi(screen._numberRW);
    ASSERT_TRUE(ButtonUnder(screen.GetGameObject(), "CollectBtn")->Click());
    screen.ExitPopupRW();  // a second collect pays nothing
    // The sector may pay coins or cash, so the sum of both is compared first; the next check ties
    // the kind of reward to what changed.
    EXPECT_EQ(Coins() + Cash(), coins + cash + won);
    EXPECT_EQ(Coins() != coins, screen._rwID == playerProfile::ITEM_COIND);
    // The spin was already taken from the counters in memory at the click; collecting is what
    // brings the file from 2 down to 1.
    EXPECT_EQ(Stored(SpinPath())["mFreeSpin"], 1);
    mHeadless.StepSeconds(0.4f);
    EXPECT_FALSE(screen.RewardPopup->GetGameObject().ActiveSelf());
    EXPECT_EQ(TextOf(&screen.SpinButton->GetGameObject()), RouleteMenu::FREE_SPIN_TEXT);

    SpinOnce(screen);
    screen.ExitPopupRW();
    EXPECT_FALSE(screen.SpinButton->mInteractable);  // both free spins used, no video watched
    EXPECT_EQ(TextOf(&screen.SpinButton->GetGameObject()), RouleteMenu::SPIN_TEXT);
}

TEST_F(RouletteTest, TheWheelStopsExactlyOnItsSectorAtAnyFrameRate) {
    for (int start : {0, 45, 315}) {
        // Each final angle is a sector's angle plus five or six full turns, such as 45 + 1800 =
        // 1845, and lies above every start angle, so the wheel always turns forward.
        for (int final : {45 + 360 * 5, 0 + 360 * 6, 270 + 360 * 5}) {
            EXPECT_EQ(RouleteMenu::WheelAngle(start, final, 0.0f), static_cast<float>(start));
            EXPECT_EQ(RouleteMenu::WheelAngle(start, final, RouleteMenu::SPIN_SECONDS),
                      static_cast<float>(final));
            // A time past the end, as a long last frame would give, must hold the final angle and
            // not overshoot it.
            EXPECT_EQ(RouleteMenu::WheelAngle(start, final, 9.0f), static_cast<float>(final));
            EXPECT_LT(RouleteMenu::WheelAngle(start, final, 1.0f),
                      RouleteMenu::WheelAngle(start, final, 2.0f));
        }
    }
}

TEST_F(RouletteTest, AWatchedVideoEarnsASpinAndOneClosedEarlyEarnsNothing) {
    Restart();
    MakeAds();
    auto& screen = OpenScreen();
    ASSERT_TRUE(screen.AdsButton->mInteractable);
    platform::GameObject* counter = platform::FindDescendant(screen.AdsButton->GetGameObject(), "Count");
    EXPECT_EQ(TextOf(counter), "4/4");

    // The outcomes are used in order, one for each video shown: the first click is watched to the
    // end and the second closed early.
    mVideo.mShowOutcomes = {Outcome::WATCHED, Outcome::CLOSED_EARLY};
    ASSERT_TRUE(screen.AdsButton->Click());
    mHeadless.StepSeconds(0.5f);
    EXPECT_EQ(Counters().mNumberAdsRemain, 3);
    EXPECT_EQ(Counters().mTotalSpin, 1);
    EXPECT_EQ(Stored(SpinPath())["mTotalSpin"], 1);
    EXPECT_EQ(TextOf(counter), "3/4");
    EXPECT_FALSE(screen.AlarmIcon->ActiveSelf());  // hidden while free spins remain
    // Two free spins and the one just earned.
    EXPECT_EQ(RouletteSystem::Instance().GetSpinsLeft(), 3);

    mHeadless.StepSeconds(1.0f);  // the next video loads
    ASSERT_TRUE(screen.AdsButton->Click());
    mHeadless.StepSeconds(0.5f);
    // A video closed early neither pays a spin nor uses up one of the day's videos.
    EXPECT_EQ(Counters().mNumberAdsRemain, 3);
    EXPECT_EQ(Counters().mTotalSpin, 1);

    // The earned spin comes after the free ones.
    for (int i = 0; i < 2; ++i) {
        SpinOnce(screen);
        screen.ExitPopupRW();
    }
    EXPECT_EQ(Counters().mTotalSpin, 1);
    // With the free spins gone the icon appears and counts the earned spins; the button's text
    // changes from the free one at the same point.
    EXPECT_TRUE(screen.AlarmIcon->ActiveSelf());
    EXPECT_EQ(TextOf(screen.AlarmIcon.Get()), "1");
    EXPECT_EQ(TextOf(&screen.SpinButton->GetGameObject()), RouleteMenu::SPIN_TEXT);
    SpinOnce(screen);
    screen.ExitPopupRW();
    EXPECT_EQ(Counters().mTotalSpin, 0);
    // Three videos are still available, but until one is watched there is no spin to use, so the
    // button stays disabled.
    EXPECT_FALSE(screen.SpinButton->mInteractable);
}

}  // namespace
}  // namespace featuretest
