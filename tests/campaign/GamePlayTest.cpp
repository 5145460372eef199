// Scenario tests of the player's battle controller: stars and first-victory rewards, the multiplied claim,
// formation orders and their bonus texts, the formation bar, obstacles, first-reach reports and the warning.
#include "campaign/BoosterSystemCtrl.h"
#include "campaign/CampaignFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/LogGuard.h"

namespace campaigntest {
namespace {

// Finds an object by its path below MainUI even when it is switched off, because many checks here
// ask about panels, highlights and popups that ought to be inactive.
platform::GameObject* Ui(platform::World& world, const std::string& path) {
    return world.FindIncludingInactive("MainUI/" + path);
}

TEST(GamePlayStars, StarsFollowTheRatioOfLossesToKills) {
    struct Case {
        int lost;
        int killed;
        int stars;
    };
    // The ratio is lost divided by killed: 10/60 is about 0.17 and gives three stars, 20/60 about
    // 0.33 gives two, 40/60 about 0.67 gives one. With no kills there is nothing to divide by, and
    // the result is one star even though nothing was lost; a single kill without losses gives
    // three.
    for (const Case& c : {Case{10, 60, 3}, Case{20, 60, 2}, Case{40, 60, 1}, Case{0, 0, 1}, Case{0, 1, 3}}) {
        SCOPED_TRACE(std::to_string(c.lost) + "/" + std::to_string(c.killed));
        EXPECT_EQ(GamePlay::StarsFor(c.lost, c.killed), c.stars);
    }
}

struct RewardCase {
    int battle;
    int chestType;
    int cashBonus;
};

// googletest finds this function through the parameter's namespace and prints the case as, for
// example, battle10 instead of a dump of its bytes.
void PrintTo(const RewardCase& c, std::ostream* out) {
    *out << "battle" << c.battle;
}

class FirstVictoryTest : public CampaignTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(FirstVictoryTest, AFirstVictoryPaysAChestEveryFifthBattleAndACashBonus) {
    const RewardCase c = GetParam();
    OpenBattle(c.battle);
    Play().OnGameEnded(true);
    // The chest type is written into the battle's own reward config: 1 for battles 10 and 15, 0
    // for battle 7. After a repeated win it must read -1, so 0 and -1 are different answers here.
    EXPECT_EQ(Battle().GetBattleConfig()->mReward.mChestType, c.chestType);
    EXPECT_EQ(Play().mGameSessionRewardCash, c.cashBonus);
    EXPECT_EQ(mResult->mCashBonus, c.cashBonus);
    // Won again: the items are paid again, but no chest and no cash; the latest stars count.
    playerProfile::PlayerProfile::Instance().GetBattleSaveByID(c.battle)->mNumOfStar = 3;
    // The battle is ended a second time without being opened again, so the first win is already in
    // the profile when the reward is worked out. The win list must still hold one entry
    // afterwards, not two.
    Play().OnGameEnded(true);
    EXPECT_EQ(Battle().GetBattleConfig()->mReward.mChestType, -1);
    EXPECT_EQ(Play().mGameSessionRewardCash, 0);
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().mListWinBattle.size(), 1u);
    // The saved stars were set to 3 by hand before this second win. If the save kept the best
    // result instead of the latest, 3 would stay there whenever the win earned fewer.
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().GetBattleSaveByID(c.battle)->mNumOfStar,
              Play().mCurrentBtlStar);
}

INSTANTIATE_TEST_SUITE_P(Battles, FirstVictoryTest,
                         testing::Values(RewardCase{10, 1, 20}, RewardCase{15, 1, 15}, RewardCase{7, 0, 7}),
                         [](const testing::TestParamInfo<RewardCase>& test) {
                             // googletest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, which the battle numbers are.
                             return "Battle" + std::to_string(test.param.battle);
                         });

// Expected gains for a reward of 100 coins and 2 books with a cash bonus of 7. Coins are
// multiplied by 5.5 as well as by the multiplier, so 100 * 2 * 5.5 = 1100; books and cash take the
// multiplier alone, so 2 * 2 = 4 and 7 * 2 = 14.
struct ClaimCase {
    int multiplier;
    int coins;
    int books;
    int cash;
};

class MultipliedClaimTest : public CampaignTest, public testing::WithParamInterface<ClaimCase> {};

TEST_P(MultipliedClaimTest, PaysCoinsTimesFiveAndAHalfAndTheCashBonusThenGoesHome) {
    const ClaimCase c = GetParam();
    OpenBattle(7);
    battleConfig::RewardConfig& reward = Battle().GetBattleConfig()->mReward;
    // The reference below writes straight into the battle's config, so the original list is kept
    // here and put back as soon as the claim has been made.
    const auto saved = reward.mRewards;
    reward.mRewards = {{playerProfile::ITEM_COIND, 100}, {playerProfile::ITEM_BOOK, 2}};
    playerProfile::Inventory& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    // The amounts are taken before the claim and the checks compare differences, so whatever the
    // profile already holds does not matter.
    const int coins = inventory.GetQuantityById(playerProfile::ITEM_COIND);
    const int books = inventory.GetQuantityById(playerProfile::ITEM_BOOK);
    const int cash = inventory.GetQuantityById(playerProfile::ITEM_CASH);
    Play().mGameSessionRewardCash = 7;
    Play().X_RewardValue = c.multiplier;
    Play().OnPlayerClaimReward();
    reward.mRewards = saved;
    EXPECT_EQ(inventory.GetQuantityById(playerProfile::ITEM_COIND) - coins, c.coins);
    EXPECT_EQ(inventory.GetQuantityById(playerProfile::ITEM_BOOK) - books, c.books);
    EXPECT_EQ(inventory.GetQuantityById(playerProfile::ITEM_CASH) - cash, c.cash);
    // The claim has to use up both values. A multiplier or cash bonus left standing would be
    // carried into the next claim.
    EXPECT_EQ(Play().X_RewardValue, 1);
    EXPECT_EQ(Play().mGameSessionRewardCash, 0);
    // Checked before any further stepping, so the save must be on disk by the time the claim call
    // returns and cannot wait for the change of scene.
    EXPECT_TRUE(std::filesystem::exists(mFolder / "p.abx"));
    // The way home takes some frames, so the world is stepped until the home canvas turns up or
    // the limit is reached. The missing GamePlay object then shows that the battle scene is really
    // gone and not merely covered.
    World().StepUntil([this] { return World().Find("MainCanVas") != nullptr; }, 5.0f);
    EXPECT_NE(World().Find("MainCanVas"), nullptr) << "the claim goes home";
    EXPECT_EQ(World().Find("GamePlay"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Claims, MultipliedClaimTest,
                         testing::Values(ClaimCase{2, 1100, 4, 14}, ClaimCase{1, 550, 2, 7}),
                         [](const testing::TestParamInfo<ClaimCase>& test) {
                             return "Times" + std::to_string(test.param.multiplier);
                         });

TEST_F(CampaignTest, AFormationOrderShowsItsBonusesAndTheAttackOrderClearsThem) {
    OpenBattle(3);
    Play().StartBattle();
    StepSeconds(1.0f);
    // The expected defence text is built from the config, so a new balance figure does not break
    // it. The fixed +0% for HP further down does rely on formation 0 giving no HP.
    const armyConfig::FormAttribute& bonus =
        *armyConfig::ArmyConfig::Instance().GetFormConfigById(0)->GetAttributeByLevel(1);
    Play().ActiveDefend(0);
    EXPECT_TRUE(Commander(CELL).mIsActiveForm);
    EXPECT_EQ(Play().mDefBonus->mText, "+" + std::to_string(bonus.mDefBonus) + "%");
    EXPECT_EQ(Play().mHPBonus->mText, "+0%");
    // A bonus in force is drawn red, and clearing it has to bring back white along with the zero
    // text.
    EXPECT_EQ(Play().mDefBonus->mColor, (platform::Color{1, 0, 0, 1}));
    EXPECT_TRUE(Ui(World(), "GameplayUI/BottomBar/BottomLayer/Form0Btn/highlight")->ActiveSelf());
    EXPECT_FALSE(Ui(World(), "GameplayUI/BottomBar/BottomLayer/AtkBtn/highlight")->ActiveSelf());
    Play().ActiveAtack();
    EXPECT_FALSE(Commander(CELL).mIsActiveForm);
    EXPECT_EQ(Play().mDefBonus->mText, "+0%");
    // The range bonus is a plain amount and has no percent sign, unlike the defence and HP
    // bonuses.
    EXPECT_EQ(Play().mAtkRangeBonus->mText, "+0");
    EXPECT_EQ(Play().mDefBonus->mColor, (platform::Color{1, 1, 1, 1}));
    EXPECT_TRUE(Ui(World(), "GameplayUI/BottomBar/BottomLayer/AtkBtn/highlight")->ActiveSelf());
    EXPECT_FALSE(Ui(World(), "GameplayUI/BottomBar/BottomLayer/Form0Btn/highlight")->ActiveSelf());
}

TEST_F(CampaignTest, BonusTextsUseTheShortestDecimalForm) {
    OpenBattle(3);
    platform::ui::Text* text = Play().mAtkRangeBonus.Get();
    // The last argument decides whether a percent sign follows. Whole numbers lose their decimals,
    // so 12.0 reads +12% and not +12.0%, while 0.5 keeps its one digit.
    Play().SetBonusText(text, 0.5f, false);
    EXPECT_EQ(text->mText, "+0.5");
    Play().SetBonusText(text, 12.0f, true);
    EXPECT_EQ(text->mText, "+12%");
}

TEST_F(CampaignTest, TheFormationBarLocksFormationsTheArmyLacks) {
    // Set before the battle is opened, so the bar is built for an army that owns formations 0 and
    // 2 and lacks 1 and 3.
    playerProfile::PlayerProfile::Instance().GetArmyProfile().mListForm = {{0, 1}, {2, 1}};
    OpenBattle(3);
    Play().StartBattle();
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        platform::GameObject* button =
            Ui(World(), "GameplayUI/BottomBar/BottomLayer/Form" + std::to_string(f) + "Btn");
        // A missing formation is marked twice: the Panel on its button is shown and the button
        // cannot be pressed. Both must agree, or a button would look locked and still work.
        const bool owned = f == 0 || f == 2;
        EXPECT_EQ(button->GetTransform().Find("Panel")->GetGameObject().ActiveSelf(), !owned);
        EXPECT_EQ(button->GetComponent<platform::ui::Button>()->mInteractable, owned);
    }
    // An order for a formation the army lacks is still given, but shows no bonus.
    Play().ActiveDefend(1);
    EXPECT_EQ(Play().mDefBonus->mText, "+0%");
}

TEST_F(CampaignTest, ObstacleSetsFollowTheLastDigitOfTheBattle) {
    struct Case {
        int level;
        int shown;  ///< -1: the scene's own choice (set 0) is left alone
    };
    OpenBattle(3);
    platform::GameObject* sets = World().Find("Obstacles");
    // The set shown is the remainder by ten: 13 gives 3, 10 gives 0 and 9 gives 9. Level 1 is the
    // exception, since the rule would pick set 1 but set 0 stays on.
    for (const Case& c : {Case{1, -1}, Case{13, 3}, Case{10, 0}, Case{9, 9}}) {
        SCOPED_TRACE(c.level);
        // Every round starts with set 0 alone, as otherwise the set of the previous case would
        // still be on and the untouched case could not be told from a wrong one.
        for (int i = 0; i < 10; ++i) sets->GetTransform().GetChild(i)->GetGameObject().SetActive(i == 0);
        Battle().mCurentLevelId = c.level;
        Play().TurnOnObstacle();
        for (int i = 0; i < 10; ++i) {
            const bool expected = c.shown < 0 ? i == 0 : i == c.shown;
            EXPECT_EQ(sets->GetTransform().GetChild(i)->GetGameObject().ActiveSelf(), expected) << i;
        }
    }
}

TEST_F(CampaignTest, TheFirstStartOfBattleTenIsReportedOnce) {
    OpenBattle(10);
    Play().StartBattle();
    EXPECT_EQ(Events("UserReachPoint_10"), 1);
    // The flag lives in the preferences under exactly this spelling, so a changed key would lose
    // the flags already stored.
    EXPECT_EQ(platform::Preferences::GetInt("FirsLvl_10"), 1);
    EXPECT_EQ(Play().mLevelTxt->mText, "Lvl 10");
    Play().RestartBattle();
    Play().StartBattle();
    EXPECT_EQ(Events("UserReachPoint_10"), 1);
}

TEST_F(CampaignTest, TheNewTroopWarningShowsForATroopWithCardsButLocked) {
    struct Case {
        int level;
        bool warned;
    };
    playerProfile::ArmyProfile& army = playerProfile::PlayerProfile::Instance().GetArmyProfile();
    // Troop 2 joins the army before the battle opens. Level 0 counts as locked, so its cards cause
    // the warning; the second case raises the same troop to level 1 and the warning has to go.
    army.mListArmies.emplace_back(2, 0, 3);
    OpenBattle(3);
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.level);
        army.GetArmyDefineById(2)->ArmyLevel = c.level;
        EXPECT_EQ(Play().IsNewTroopAvailable(), c.warned);
        // The restart is what brings the warning object up to date with the changed level, so its
        // state is read only afterwards.
        Play().RestartBattle();
        EXPECT_EQ(Play().newTroopWarning->ActiveSelf(), c.warned);
    }
}

TEST_F(CampaignTest, TheNextBattleIsBuiltInTheSameScene) {
    WinBattle(3);
    // The battle reaches ENDED only after the end delay; the extra tenth of a second keeps the
    // check clear of the exact frame.
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    ASSERT_EQ(Battle().GetBattleStep(), Step::ENDED);
    auto* boosters = World().Find("BoosterSystem")->GetComponent<BoosterSystemCtrl>();
    // Remembered so that the check below can tell a fresh booster offer from the old one left
    // standing.
    const int offered = boosters->mCurrentType;
    Play().NextBattle();
    mField.StepFrames(1);
    EXPECT_EQ(Battle().mCurentLevelId, 4);
    EXPECT_EQ(Battle().GetBattleConfig()->mId, 4);
    EXPECT_EQ(Battle().GetBattleStep(), Step::BUILT);
    // Battle 4 has two portals, the second with character 101. A count above two would mean that
    // portals of battle 3 had survived the rebuild.
    EXPECT_EQ(EnemyPortals().size(), 2u);
    EXPECT_EQ(EnemyPortals()[1]->mAttribute.CHAR_ID, 101);
    EXPECT_NE(boosters->mCurrentType, offered);
    EXPECT_FALSE(Ui(World(), "New_BattleResultPopup")->ActiveSelf());
    Play().StartBattle();
    EXPECT_EQ(Battle().GetBattleStep(), Step::RUNNING);
}

TEST_F(CampaignTest, TheBattleButtonSwapsTheChoiceForTheBattleUi) {
    OpenBattle(3);
    EXPECT_TRUE(Ui(World(), "InitialTroopLayer")->ActiveSelf());
    EXPECT_FALSE(Ui(World(), "GameplayUI")->ActiveSelf());
    // The holder is switched on by hand so that the button inside it can take the click; the click
    // must then be accepted and start the battle by itself.
    Ui(World(), "PlayBtnHolder")->SetActive(true);
    ASSERT_TRUE(Ui(World(), "PlayBtnHolder/BattleBtn")->GetComponent<platform::ui::Button>()->Click());
    EXPECT_EQ(Battle().GetBattleStep(), Step::RUNNING);
    EXPECT_FALSE(Ui(World(), "InitialTroopLayer")->ActiveSelf());
    EXPECT_FALSE(Ui(World(), "PlayBtnHolder/BattleBtn")->ActiveSelf());
    EXPECT_TRUE(Ui(World(), "GameplayUI")->ActiveSelf());
}

}  // namespace
}  // namespace campaigntest
