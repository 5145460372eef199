// Scenario tests of the booster offer: its type roll, the paid refresh, choosing the free booster, the high
// booster behind a rewarded video (watched, closed early, none available) and the restart.
#include "campaign/BoosterSystemCtrl.h"
#include "campaign/CampaignFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace campaigntest {
namespace {

using Scripted = platform::services::ScriptedRewardedVideo;

class BoosterTest : public CampaignTest {
  protected:
    void Open() {
        OpenBattle(3);
        mField.StepFrames(1);  // the offered boosters start
    }
    BoosterSystemCtrl& System() { return *World().Find("BoosterSystem")->GetComponent<BoosterSystemCtrl>(); }
    // Looks the booster up among those on offer now, so the result changes with each new offer. A
    // missing level fails the test without stopping it, and the first booster is returned only
    // because a reference is needed; the offer must not be empty.
    BoosterItemCtrl& Offered(int level) {
        for (BoosterItemCtrl* item : System().OfferedBoosters()) {
            if (item->mBoostLevel == level) return *item;
        }
        ADD_FAILURE() << "no booster of level " << level << " on offer";
        return *System().OfferedBoosters().front();
    }
    static platform::ui::Button& ButtonOf(BoosterItemCtrl& item) {
        return *item.GetGameObject().GetComponent<platform::ui::Button>();
    }
    // The search includes inactive objects, since a closed menu must be found and reported as
    // hidden.
    bool MenuVisible() { return World().FindIncludingInactive("MainUI/BoosterMenu")->ActiveSelf(); }
    int Coins() {
        return playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(
            playerProfile::ITEM_COIND);
    }
    void SetCoins(int coins) {
        playerProfile::PlayerProfile::Instance().GetInventoryProfile().AdjustNumOfItem(
            playerProfile::ITEM_COIND, coins);
    }
};

TEST_F(BoosterTest, TheRollPicksTheTypeByThresholds) {
    Open();
    struct Case {
        int roll;
        int type;
    };
    // Both edges of each range are tested: 0 to 4 is archer range, 5 to 14 attack speed, 15 to 39
    // attack, 40 to 64 defence and 65 to 98 move speed. A threshold moved by one would fail on its
    // edge, for example at 4 or 5.
    for (const Case& c :
         {Case{0, BOOST_ARCHER_RANGE}, Case{4, BOOST_ARCHER_RANGE}, Case{5, BOOST_ATK_SPD},
          Case{14, BOOST_ATK_SPD}, Case{15, BOOST_ATK}, Case{39, BOOST_ATK}, Case{40, BOOST_DEF},
          Case{64, BOOST_DEF}, Case{65, BOOST_MOVE_SPD}, Case{98, BOOST_MOVE_SPD}}) {
        EXPECT_EQ(System().TypeOfRoll(c.roll), c.type) << c.roll;
    }
}

TEST_F(BoosterTest, TwoOffersInARowNeverHaveTheSameType) {
    Open();
    // The type is rolled, so a single round could differ from the last by luck; forty rounds make
    // a repeat very likely to show.
    for (int i = 0; i < 40; ++i) {
        const int previous = System().mCurrentType;
        System().GenRandomItem();
        mField.StepFrames(1);
        ASSERT_NE(System().mCurrentType, previous);
        ASSERT_NE(System().mCurrentType, BOOST_ARCHER_ATK);
        const std::vector<BoosterItemCtrl*> offered = System().OfferedBoosters();
        // The order is part of the check: the low booster comes first and the high one second,
        // both of the type just rolled.
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[0]->mBoostLevel, BOOST_LEVEL_LOW);
        EXPECT_EQ(offered[1]->mBoostLevel, BOOST_LEVEL_HIGH);
        EXPECT_EQ(offered[0]->mBoostType, System().mCurrentType);
        EXPECT_EQ(offered[1]->mBoostType, System().mCurrentType);
    }
}

TEST_F(BoosterTest, ARefreshCostsThreeHundredCoins) {
    Open();
    // Exactly the price, so the refresh must still be allowed at the limit and leave 0 coins.
    SetCoins(300);
    const int before = System().mCurrentType;
    System().RefreshBoostItems();
    EXPECT_EQ(Coins(), 0);
    EXPECT_NE(System().mCurrentType, before);
    EXPECT_TRUE(std::filesystem::exists(mFolder / "p.abx"));
    // Short of coins: the button is switched off and the offer stays.
    SetCoins(299);
    const int offered = System().mCurrentType;
    // Called directly and not through the button, so the method itself has to refuse at 299, one
    // coin short, without taking any coins.
    System().RefreshBoostItems();
    EXPECT_EQ(Coins(), 299);
    EXPECT_EQ(System().mCurrentType, offered);
    EXPECT_FALSE(System().mRefreshBtn->mInteractable);
}

TEST_F(BoosterTest, TheFreeBoosterGoesToEveryPlayerUnitOfTheBattle) {
    Open();
    BoosterItemCtrl& low = Offered(BOOST_LEVEL_LOW);
    ASSERT_TRUE(ButtonOf(low).Click());
    // Compares addresses: the battle must hold the very booster that was offered, and the units
    // below must share it.
    EXPECT_EQ(Play().GetBooster(), &low);
    EXPECT_FALSE(MenuVisible());
    EXPECT_TRUE(System().mplayBtn->ActiveSelf());
    platform::GameObject* icons = System().mBoosterIcon.Get();
    ASSERT_EQ(icons->GetTransform().ChildCount(), 1);
    EXPECT_FLOAT_EQ(icons->GetTransform().GetChild(0)->LocalScale().x, BoosterSystemCtrl::ICON_SCALE);
    Play().StartBattle();
    StepSeconds(7.0f);  // the initial troops and the portal's first timed spawn
    const std::vector<CharactorBehavior*> units = Units(CELL);
    // Five initial troops come with the start and the player's portal spawns every 6 s, so more
    // than five units after 7 s means that a portal troop is among those checked.
    ASSERT_GT(units.size(), 5u);
    for (CharactorBehavior* unit : units) EXPECT_EQ(unit->mBooster.Get(), &low);
}

TEST_F(BoosterTest, TheAttackBoosterRaisesTheAttackOfEveryPlayerUnitSpawned) {
    // The high attack booster (+20 %) on spearmen of attack 20: 24, initial troops and portal troops alike.
    Open();
    // Fetched by type and level instead of from the offer, so the test depends neither on the roll
    // nor on a video.
    BoosterItemCtrl* attack = System().GetBooster(BOOST_ATK, BOOST_LEVEL_HIGH);
    ASSERT_NE(attack, nullptr);
    ASSERT_FLOAT_EQ(attack->mBoostValue, 0.2f);
    System().ApplyBoost(*attack);
    Play().StartBattle();
    StepSeconds(7.0f);
    const std::vector<CharactorBehavior*> units = Units(CELL);
    ASSERT_GT(units.size(), 5u);
    for (CharactorBehavior* unit : units) {
        // The base attack stays at 20 and only the unit's effective damage is raised, 20 + 20 *
        // 0.2 = 24, so the bonus is applied once and does not build up in the base value.
        EXPECT_EQ(unit->mDefaltAttribute.mAtk, 20);
        EXPECT_EQ(unit->mDame, 24);
    }
}

TEST_F(BoosterTest, AWatchedVideoPaysTheHighBooster) {
    Open();
    BoosterItemCtrl& high = Offered(BOOST_LEVEL_HIGH);
    ASSERT_TRUE(ButtonOf(high).mInteractable);
    EXPECT_FALSE(high.mDisablePanel->ActiveSelf());
    // The outcome has to be scripted before the click, which is what shows the video.
    mAds.mShowOutcomes = {Scripted::ShowOutcome::WATCHED};
    ASSERT_TRUE(ButtonOf(high).Click());
    EXPECT_EQ(Events("ShowRewardVideo"), 1);
    mField.StepFrames(2);
    // The reward arrives in two steps: the finished video first sets this flag, and the booster is
    // handed over only after a short delay.
    EXPECT_TRUE(high.mIsAdsReward);
    EXPECT_EQ(Play().GetBooster(), nullptr);  // granted a little later
    StepSeconds(0.2f);
    EXPECT_EQ(Play().GetBooster(), &high);
    EXPECT_EQ(Events("SelectHighBoost"), 1);
    // Reads the last recorded event, so the selection must be the latest thing reported, with the
    // booster's type as its value.
    EXPECT_EQ(mEvents.mEvents.back().mParameter, "BoostType");
    EXPECT_EQ(mEvents.mEvents.back().mValue, high.mBoostType);
    const platform::GameObject* icon = &System().mBoosterIcon->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_FALSE(icon->GetTransform().GetChild(1)->GetGameObject().ActiveSelf());
}

TEST_F(BoosterTest, AVideoClosedEarlyPaysNothing) {
    Open();
    mAds.mShowOutcomes = {Scripted::ShowOutcome::CLOSED_EARLY};
    BoosterItemCtrl& high = Offered(BOOST_LEVEL_HIGH);
    ASSERT_TRUE(ButtonOf(high).Click());
    // Longer than the 0.2 s within which a watched video pays, so a reward granted by mistake
    // would be visible by now.
    StepSeconds(0.5f);
    EXPECT_FALSE(high.mIsAdsReward);
    EXPECT_EQ(Play().GetBooster(), nullptr);
    EXPECT_TRUE(MenuVisible());
    EXPECT_EQ(Events("SelectHighBoost"), 0);
}

TEST_F(BoosterTest, WithNoVideoAvailableTheHighBoosterIsCovered) {
    // Must be set before Open, because opening the battle creates the advertising wrapper and
    // waits for a video. Here none becomes ready, so that wait runs out after its one second and
    // the scene loads without one.
    mAds.mLoadOutcomes = {Scripted::LoadOutcome::INTERNAL_ERROR};
    Open();
    BoosterItemCtrl& high = Offered(BOOST_LEVEL_HIGH);
    EXPECT_FALSE(ButtonOf(high).mInteractable);
    EXPECT_TRUE(high.mDisablePanel->ActiveSelf());
    // The click itself reports false on a button that is not interactable, so no video can be
    // asked for; the free booster stays open to the player.
    EXPECT_FALSE(ButtonOf(high).Click());
    EXPECT_TRUE(ButtonOf(Offered(BOOST_LEVEL_LOW)).mInteractable);
}

TEST_F(BoosterTest, ARestartOffersTheSameBoostersAgain) {
    Open();
    ASSERT_TRUE(ButtonOf(Offered(BOOST_LEVEL_LOW)).Click());
    // Noted before the restart to show that the offer is kept and not rolled again, while the
    // choice, its icon and the play button are all reset.
    const int offered = System().mCurrentType;
    Play().RestartBattle();
    mField.StepFrames(1);
    EXPECT_EQ(Play().GetBooster(), nullptr);
    EXPECT_TRUE(MenuVisible());
    EXPECT_FALSE(System().mplayBtn->ActiveSelf());
    EXPECT_EQ(System().mBoosterIcon->GetTransform().ChildCount(), 0);
    EXPECT_EQ(System().mCurrentType, offered);
    EXPECT_EQ(System().OfferedBoosters().size(), 2u);
}

}  // namespace
}  // namespace campaigntest
