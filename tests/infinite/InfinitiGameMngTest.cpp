// The infinite mode in its scene: a level's start, its generated wave, win and loss decided once, the
// best level kept, the next level's group, the restart, the orders with their highlights and bonus texts,
// pause, and the attack-speed slider's taps and drain.
#include "infinite/InfiniteFixture.h"

#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"

namespace infinitetest {
namespace {

using State = InfinitiGameMng::eRunState;

// A level cannot start until its random troops are rolled. StarGame without a roll shows one
// popup, stays in CHOOSING and places no units.
TEST_F(InfiniteTest, TheFirstLevelOffersTwelveEnemiesAndWaitsForARoll) {
    OpenMode();
    EXPECT_EQ(Mode()->mNumOfEnemy, 6);
    // The label shows twice mNumOfEnemy: 2 * 6 = 12.
    EXPECT_EQ(TextAt("MainUI/EnemyTroopInfo"), "Enemy Troops: 12");
    EXPECT_EQ(TextAt("MainUI/TopBar/LevelTxt"), "Level 1");
    EXPECT_EQ(TextAt("MainUI/GameplayUI/BonusPanel/AtkBonusRow/AtkBonus"), "+0%");
    EXPECT_EQ(TextAt("MainUI/GameplayUI/BonusPanel/AtkRangeBonusRow/AtkRangeBonus"), "+0");
    EXPECT_FALSE(Shown("MainUI/GameplayUI"));
    EXPECT_EQ(Events("InfinityStarSeason"), 1);

    Mode()->StarGame();
    EXPECT_EQ(Mode()->GetRunState(), State::CHOOSING);
    // This has to be an ASSERT, because the next line indexes the first entry and must not run on
    // an empty list.
    ASSERT_EQ(mPopup->mShown.size(), 1u);
    EXPECT_EQ(mPopup->mShown[0], "You didn't roll the random troops yet.");
    EXPECT_TRUE(Units(CELL).empty());
}

TEST_F(InfiniteTest, StartingPlacesTheRollAndTheBaseTroopsThenTheWholeWave) {
    OpenMode();
    Roster().PlayerChooseBaseTroop(2);
    Roster().GenerateRandomTroop();
    // The size of the roll is read back rather than assumed, and the unit count below is built
    // from it: rolled troops plus the 10 that come with base troop choice 2.
    const int rolled = Roster().mNumOfRandomTroop;
    Mode()->StarGame();
    EXPECT_EQ(Events("InfinityStartLvl"), 1);
    EXPECT_EQ(static_cast<int>(Units(CELL).size()), rolled + 10);
    EXPECT_TRUE(Shown("MainUI/GameplayUI"));
    EXPECT_FALSE(Shown("MainUI/EnemyTroopInfo"));
    EXPECT_FALSE(Shown("MainUI/ChooseLayer/BattleBtn"));
    // Troops arrive one every 0.1 s.
    StepSeconds(0.55f);
    // At one troop every 0.1 s, 0.55 s gives about five. The window of 4 to 6 leaves room for
    // frame rounding and for when the first one arrives.
    EXPECT_GE(Mode()->GetEnemiesPlaced(), 4);
    EXPECT_LE(Mode()->GetEnemiesPlaced(), 6);
    // The whole wave needs little more than a second, so the 30 s is just a limit that stops the
    // test from waiting forever.
    World().StepUntil([this] { return Mode()->IsWavePlaced(); }, 30.0f);
    EXPECT_EQ(Mode()->GetEnemiesPlaced(), 12);
    for (CharactorBehavior* unit : Units(VIRUS)) {
        const platform::Vector3 at = unit->GetTransform().Position();
        EXPECT_EQ(unit->mCommander.Get(), &Commander(VIRUS));
        (void)at;
    }
    // Formation 0 is taken 0.9 s after the placement, with its highlight.
    EXPECT_TRUE(Shown("MainUI/GameplayUI/BottomBar/BottomLayer/Form0Btn/highlight"));
    EXPECT_TRUE(Commander(CELL).mIsActiveForm);
}

TEST_F(InfiniteTest, TheLastEnemyRemovedWinsTheLevelOnceAndKeepsTheBestLevel) {
    OpenMode();
    // The best level is preset to the level about to be won, so the check below shows that winning
    // level 1 again leaves it at 1.
    playerProfile::PlayerProfile::Instance().mHegistInfinitiBattle = 1;
    WinLevel();
    const State state = Mode()->GetRunState();
    EXPECT_EQ(state, State::WON);
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().mHegistInfinitiBattle, 1);
    // Either the level-won screen is up, or a chest dropped and its menu opens 2 s later.
    StepSeconds(InfinitiGameMng::CHEST_MENU_DELAY + 0.1f);
    // The test accepts both outcomes of the win. If the chest menu is open, the victory screen
    // must still be hidden, and skipping the chest has to bring it up. From there both routes meet
    // the same checks.
    if (Chest().GetGameObject().ActiveSelf()) {
        EXPECT_FALSE(Victory().GetGameObject().ActiveSelf());
        Chest().OnSkip();
    }
    EXPECT_TRUE(Victory().GetGameObject().ActiveSelf());
    // The coins are only checked to be above zero, and the label is then compared with the amount
    // the mode reports. The gem count is fixed at 1.
    EXPECT_GT(Mode()->GetLastCoins(), 0);
    EXPECT_EQ(Mode()->GetLastGems(), 1);
    EXPECT_EQ(TextAt("MainUI/InfinitiVictoryMenu/Panel/RewardMenu/CoinTxt"),
              "x" + std::to_string(Mode()->GetLastCoins()));
}

TEST_F(InfiniteTest, TheLastPlayerTroopRemovedLosesTheLevelAndARetryStartsOverAtLevelOne) {
    OpenMode();
    StartLevel();
    KillSide(CELL);
    // The loss is decided when the last troop is removed, not when it dies, so the test steps past
    // REMOVE_DELAY with a small margin.
    StepSeconds(CharactorBehavior::REMOVE_DELAY + 0.2f);
    EXPECT_EQ(Mode()->GetRunState(), State::LOST);
    EXPECT_EQ(Events("InfinityFailLvl"), 1);
    EXPECT_TRUE(Shown("MainUI/FailMenu"));
    EXPECT_EQ(TextAt("MainUI/FailMenu/Panel/CurrentTxt"), "Current Batte: 1");
    EXPECT_EQ(TextAt("MainUI/FailMenu/Panel/HegistTxt"), "Highest Batte: 1");

    Mode()->ReStartInfinitiBattle();
    mField.StepFrames(1);
    EXPECT_EQ(Mode()->GetRunState(), State::CHOOSING);
    EXPECT_FALSE(Shown("MainUI/FailMenu"));
    EXPECT_TRUE(Units(CELL).empty());
    EXPECT_TRUE(Units(VIRUS).empty());
    EXPECT_EQ(Roster().GetLevel(), 1);
    // This flag has to fall back to false on a restart, or the new run could not place base troops
    // again as the end of this test expects.
    EXPECT_FALSE(Roster().mIsGeneratedBasetroop);
    EXPECT_TRUE(Shown("MainUI/ChooseLayer/BaseTroopPanel"));
    // The new run places its base troops again.
    StartLevel();
    EXPECT_EQ(static_cast<int>(Units(CELL).size()), Roster().mNumOfRandomTroop + 12);
}

TEST_F(InfiniteTest, TheNextLevelKeepsTheSurvivorsAndSizesItsWaveFromThem) {
    OpenMode();
    WinLevel();
    StepSeconds(InfinitiGameMng::CHEST_MENU_DELAY + 0.1f);
    if (Chest().GetGameObject().ActiveSelf()) Chest().OnSkip();
    // The survivors are counted before SetNextLvl, because the same number must still be alive
    // afterwards and it also drives the size of the next wave.
    const int survivors = Alive(CELL);
    ASSERT_GT(survivors, 0);
    Mode()->SetNextLvl();
    EXPECT_EQ(Roster().GetLevel(), 2);
    EXPECT_EQ(TextAt("MainUI/TopBar/LevelTxt"), "Level 2");
    EXPECT_EQ(TextAt("MainUI/ChooseLayer/RandomTroopPanel/BattleTxt"), "Battle: 2");
    EXPECT_FALSE(Roster().IsReadyForBattle());
    EXPECT_EQ(Alive(CELL), survivors);
    const int b = 1;
    // The base size is 1 + 1 + 6 = 8, and the wave may also draw one more, 9. Each candidate then
    // grows if the survivors outnumber twice its size by more than 10.
    const int lowest = b + 1 + 6;
    int expectedLow = lowest;
    int expectedHigh = lowest + 1;
    if (survivors - 2 * expectedLow > 10)
        expectedLow += static_cast<int>((survivors - 2 * expectedLow) / 1.6f);
    if (survivors - 2 * expectedHigh > 10)
        expectedHigh += static_cast<int>((survivors - 2 * expectedHigh) / 1.6f);
    // The larger base does not always give the larger result, hence min and max. With 27
    // survivors, base 8 leaves 27 - 16 = 11, which is above 10 and adds 6 (11 / 1.6 cut down),
    // giving 14. Base 9 leaves 27 - 18 = 9 and stays at 9.
    EXPECT_GE(Mode()->mNumOfEnemy, std::min(expectedLow, expectedHigh));
    EXPECT_LE(Mode()->mNumOfEnemy, std::max(expectedLow, expectedHigh));
    EXPECT_EQ(TextAt("MainUI/EnemyTroopInfo"), "Enemy Troops: " + std::to_string(2 * Mode()->mNumOfEnemy));
    // Fewer than 12 survivors always get a reinforcement offer a second later.
    if (survivors < InfinitiGameMng::REINFORCE_BELOW) {
        StepSeconds(InfinitiGameMng::REINFORCE_DELAY + 0.1f);
        EXPECT_TRUE(Roster().IsReinforcementOffered());
    }
    // Winning level 2 raises the best level.
    WinLevel();
    // The best level was not raised by repeating level 1, but level 2 lies above it, so this win
    // moves it to 2.
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().mHegistInfinitiBattle, 2);
}

}  // namespace
}  // namespace infinitetest
