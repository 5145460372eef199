// Scenario tests of a campaign battle's manager: building, starting, deciding, ending once, pause, restart,
// give-up and the one-time unlocks of battles 4 and 7.
#include <filesystem>

#include "battle/EnemyCommanderAI.h"
#include "campaign/CampaignFixture.h"
#include "campaign/CountDownBtnCtrl.h"
#include "catalogue/BattleConfig.h"
#include "platform/io/SaveFile.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "profile/ProfileCodec.h"
#include "support/LogGuard.h"

namespace campaigntest {
namespace {

// A side's unit list can still hold dead units, so the restart test counts the living ones instead
// of taking the list's size.
int AliveCount(const std::vector<CharactorBehavior*>& units) {
    int alive = 0;
    for (const CharactorBehavior* unit : units) alive += unit->IsAlive() ? 1 : 0;
    return alive;
}

// Reads the place a portal is expected at from the scene's own layout, which is keyed by the
// number of portals: side "Enemy", count 4, index 0 gives the first child of
// SpawnerPosSetup/Enemy/Spw_4. The path must exist and index must be below its child count, as
// neither is checked here.
platform::Vector3 LayoutMark(platform::World& world, const std::string& side, int count, int index) {
    const std::string path = "SpawnerPosSetup/" + side + "/Spw_" + std::to_string(count);
    return world.FindIncludingInactive(path)->GetTransform().GetChild(index)->Position();
}

TEST_F(CampaignTest, BuildsTheEnemyPortalsOfTheCatalogueAndThePlayersFromTheProfile) {
    // Battle 90: four enemy portals; the new player has two portals, the second locked until battle 7.
    OpenBattle(90);
    const battleConfig::BattleConfig& config = *battleConfig::BattleConfigMng::Instance().GetBattleById(90);
    // Compares addresses, so the manager must point at the catalogue's own entry and not at an
    // equal copy.
    ASSERT_EQ(Battle().GetBattleConfig(), &config);
    const std::vector<CharSpawner*> enemy = EnemyPortals();
    // Fatal on a mismatch, because the loop below uses the portal index to read the catalogue's
    // spawner list and the layout marks.
    ASSERT_EQ(enemy.size(), 4u);
    platform::GameObject* level = World().Find("GameLevel");
    for (std::size_t i = 0; i < enemy.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enemy[i]->mSpawnType, VIRUS);
        EXPECT_EQ(enemy[i]->mAttribute.CHAR_ID, config.mListSpawner[i].CHAR_ID);
        EXPECT_EQ(enemy[i]->mAttribute.CHAR_LEVEL, config.mListSpawner[i].CHAR_LEVEL);
        EXPECT_FLOAT_EQ(enemy[i]->mAttribute.mSpeedSpawn, config.mListSpawner[i].mSpeedSpawn);
        EXPECT_EQ(enemy[i]->GetTransform().Parent(), &level->GetTransform());
        // Four portals select the layout Spw_4, and portal i must stand on its child i, so the
        // catalogue's order also decides the positions.
        const platform::Vector3 mark = LayoutMark(World(), "Enemy", 4, static_cast<int>(i));
        EXPECT_NEAR(platform::Vector3::Distance(enemy[i]->GetTransform().Position(), mark), 0.0f, 1e-4f);
        // Building alone must leave the portals idle; they spawn only after StartBattle.
        EXPECT_FALSE(enemy[i]->mIsStartSpawn);
    }
    const std::vector<CharSpawner*> player = PlayerPortals();
    ASSERT_EQ(player.size(), 2u);
    EXPECT_EQ(player[0]->mSpawnType, CELL);
    EXPECT_EQ(player[0]->mAttribute.mSpeedSpawn, 6.0f);
    EXPECT_TRUE(player[0]->IsUnlocked());
    EXPECT_EQ(player[1]->mPortalId, 1);
    EXPECT_FALSE(player[1]->IsUnlocked());
    EXPECT_EQ(Battle().mEnemyCommanderAI->mBossId, config.mBossId);
}

// The burst size uses integer division: 5 over 2 portals gives 5 / 2 + 1 = 3 each, 6 units in all,
// and 20 over 4 portals gives 20 / 4 + 1 = 6 each, 24 in all.
struct BurstCase {
    int battle;
    std::size_t portals;
    std::size_t each;  ///< a / n + 1 troops per enemy portal
};

// GoogleTest finds this overload through the namespace of BurstCase and prints the battle number
// in its messages instead of the raw bytes of the struct.
void PrintTo(const BurstCase& c, std::ostream* out) {
    *out << "battle" << c.battle;
}

// CampaignTest already derives from testing::Test, so only the parameter interface is mixed in;
// the TEST_P bodies keep all the fixture's helpers.
class StartBurstTest : public CampaignTest, public testing::WithParamInterface<BurstCase> {};

TEST_P(StartBurstTest, StartingSendsEachEnemyPortalsBurstAndThePlayersInitialTroops) {
    // Before any timed spawn (5 s): only the bursts are on the field.
    const BurstCase c = GetParam();
    OpenBattle(c.battle);
    Play().StartBattle();
    EXPECT_EQ(Battle().GetBattleStep(), Step::RUNNING);
    // The wait grows with the burst: 0.65 + 0.25 * 3 + 0.1 = 1.5 s for three troops per portal and
    // 2.25 s for six. Both stay well below the 5 s of the first timed spawn, which would spoil the
    // exact counts.
    StepSeconds(0.65f + 0.25f * static_cast<float>(c.each) + 0.1f);
    ASSERT_EQ(EnemyPortals().size(), c.portals);
    EXPECT_EQ(Units(VIRUS).size(), c.portals * c.each);
    const std::vector<CharactorBehavior*> own = Units(CELL);
    // These are the new player's initial troops; the exact count also shows that the player's
    // portal has not added a timed spawn yet.
    ASSERT_EQ(own.size(), 5u);
    for (const CharactorBehavior* unit : own) {
        EXPECT_EQ(unit->mTroopId, 0);
        EXPECT_EQ(unit->mAtkType, TROOP_ATK_SHORT);
        EXPECT_EQ(unit->GetCommander(), &Commander(CELL));
    }
    // The flag is already true in these battles, whereas in boss battle 30 it is still false three
    // seconds after the start.
    EXPECT_TRUE(Battle().mIsBossDie);
}

// Battle 3: a = 5 over 2 portals; battle 63: a = 20 over 4 portals.
INSTANTIATE_TEST_SUITE_P(Battles, StartBurstTest, testing::Values(BurstCase{3, 2, 3}, BurstCase{83, 4, 6}),
                         [](const testing::TestParamInfo<BurstCase>& test) {
                             // Builds the suffix of each test's name, such as Battle3. GoogleTest
                             // wants these names unique and made of letters, digits and
                             // underscores.
                             return "Battle" + std::to_string(test.param.battle);
                         });

// The profile is changed before the battle opens, so the new choice is in place for both the
// building and the start. The count of 12 is there to be overridden: a war machine must still
// appear as a single unit.
TEST_F(CampaignTest, AWarMachineAsInitialTroopIsPlacedAlone) {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    profile.GetArmyProfile().mListArmies.emplace_back(50, 1, 0);
    profile.mCurrentInitiTroopId = 50;
    profile.mNumOfInitialTroop = 12;
    OpenBattle(3);
    Play().StartBattle();
    StepSeconds(1.0f);
    ASSERT_EQ(Units(CELL).size(), 1u);
    EXPECT_EQ(Units(CELL).front()->mTroopId, 50);
}

TEST_F(CampaignTest, TheEndStepRunsOnceWhenTheLastTwoPortalsFallInOneFrame) {
    // Both enemy portals of battle 3 fall in the same frame: two checks, one end.
    OpenBattle(3);
    Play().StartBattle();
    StepSeconds(1.0f);
    // The units are killed first, so that the fall of the portals is all that is left to decide
    // the victory.
    KillUnits(VIRUS);
    const std::vector<CharSpawner*> enemy = EnemyPortals();
    // No frame is stepped between the two blows and the extra check, so all of them act on the
    // same moment of the battle.
    Destroy(*enemy[0]);
    Destroy(*enemy[1]);
    Battle().CheckWinStatus();
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDING);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDED);
    // Waits two more full delays, long enough for a second scheduled end to run and show up in the
    // counters below.
    StepSeconds(2.0f * BattlefieldMng::END_DELAY);
    EXPECT_EQ(mResult->mEnters, 1);
    EXPECT_EQ(Events("UserProcess"), 1);
    // A second end step would have turned the first victory's chest and cash into a replay's.
    EXPECT_EQ(battleConfig::BattleConfigMng::Instance().GetBattleById(3)->mReward.mChestType, 0);
    EXPECT_EQ(Play().mGameSessionRewardCash, 3);
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().mCurrentBattleID, 4);
}

TEST_F(CampaignTest, AVictoryRecordsStarsAndRewardAndSaves) {
    WinBattle(3);
    // WinBattle returns while the end is still pending; the extra 0.1 s carries the clock past the
    // delay whatever the rounding of the frames.
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    ASSERT_EQ(Battle().GetBattleStep(), Step::ENDED);
    EXPECT_TRUE(Battle().mIsPlayerWin);
    const playerProfile::BattleSave* save = playerProfile::PlayerProfile::Instance().GetBattleSaveByID(3);
    ASSERT_NE(save, nullptr);
    // The expected stars come from the same rule as the game's, fed with the player's losses and
    // the enemy's. The commanders keep these death counts after the units themselves are gone.
    EXPECT_EQ(save->mNumOfStar,
              GamePlay::StarsFor(Commander(CELL).GetDeadTroop(), Commander(VIRUS).GetDeadTroop()));
    EXPECT_EQ(mResult->mStars, save->mNumOfStar);
    EXPECT_EQ(mResult->mKilled, Commander(VIRUS).GetDeadTroop());
    EXPECT_EQ(mResult->mBoss, 0);
    EXPECT_EQ(mResult->mCashBonus, 3);
    // OpenBattle renamed the scene's popup and gave this name to the probe, which starts inactive
    // and is switched on by OnEnter. Finding it active means that the end step did enter it.
    EXPECT_TRUE(World().FindIncludingInactive("MainUI/New_BattleResultPopup")->ActiveSelf());
    // The save on disk has the victory.
    const auto text = platform::savefile::ReadText(mFolder / "p.abx");
    ASSERT_TRUE(text);
    std::string problem;
    // The file is decoded afresh instead of looking at the profile in memory, so a victory that
    // was recorded but not written would fail here.
    const auto stored = playerProfile::DecodeProfileText(*text, &problem);
    ASSERT_TRUE(stored) << problem;
    ASSERT_EQ(stored->mListWinBattle.size(), 1u);
    EXPECT_EQ(stored->mListWinBattle[0].mId, 3);
    EXPECT_EQ(stored->mCurrentBattleID, 4);
    // Every unit is gone once the battle is over.
    EXPECT_TRUE(Units(CELL).empty());
    EXPECT_TRUE(Units(VIRUS).empty());
}

TEST_F(CampaignTest, ADefeatRecordsNothing) {
    OpenBattle(3);
    Play().StartBattle();
    StepSeconds(1.0f);
    // The new player's second portal is locked, so the fall of the first one alone loses the
    // battle even though the other is still in the list.
    Destroy(*PlayerPortals()[0]);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    ASSERT_EQ(Battle().GetBattleStep(), Step::ENDED);
    EXPECT_FALSE(Battle().mIsPlayerWin);
    EXPECT_TRUE(playerProfile::PlayerProfile::Instance().mListWinBattle.empty());
    // A missing file is the strongest proof here: the temporary folder starts without a save, so
    // any save made by the defeat would have created it.
    EXPECT_FALSE(std::filesystem::exists(mFolder / "p.abx"));
    EXPECT_TRUE(World().FindIncludingInactive("MainUI/BattleDefeatPopup")->ActiveSelf());
    EXPECT_FALSE(World().FindIncludingInactive("MainUI/Button_Pause")->ActiveSelf());
    EXPECT_EQ(mResult->mEnters, 0);
    EXPECT_EQ(Events("Fail_Lvl_3"), 1);
    // The enemy portals are still standing after a defeat, so the end step has to stop their
    // spawning.
    for (CharSpawner* portal : EnemyPortals()) EXPECT_FALSE(portal->mIsStartSpawn);
}

// Two conditions are taken apart here. With the portals down the player already counts as the
// winner, but the step stays RUNNING past the usual delay until the boss is reported dead.
TEST_F(CampaignTest, ABossBattleWaitsForTheBoss) {
    // Battle 30 has boss 2: its portals all down end nothing until the boss dies with no enemy left.
    OpenBattle(30);
    Play().StartBattle();
    StepSeconds(3.0f);
    EXPECT_FALSE(Battle().mIsBossDie);
    for (CharSpawner* portal : EnemyPortals()) Destroy(*portal);
    KillUnits(VIRUS);
    StepSeconds(BattlefieldMng::END_DELAY + 0.5f);
    EXPECT_TRUE(Battle().mIsPlayerWin);
    EXPECT_EQ(Battle().GetBattleStep(), Step::RUNNING);
    // Clears any enemy that appeared during the wait. The frame after it lets the commander's
    // count reach 0, which must hold before the boss's death can end the battle.
    KillUnits(VIRUS);
    mField.StepFrames(1);
    ASSERT_EQ(Commander(VIRUS).GetTotalEnemy(), 0);
    // The death is reported by hand with the battle's own boss id, 2. The step changes within this
    // call, without a frame in between.
    Battle().OnBossDie(2);
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDING);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDED);
    EXPECT_EQ(mResult->mBoss, 1);
}

TEST_F(CampaignTest, PauseStopsEverything) {
    OpenBattle(3);
    Play().StartBattle();
    StepSeconds(3.0f);
    // Starts the spawn boost and its button's cooldown, so that the pause has running timers to
    // freeze.
    Play().ActiveSpawnSpd();
    ASSERT_TRUE(World().Find("MainUI/Button_Pause")->GetComponent<platform::ui::Button>()->Click());
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(World().FindIncludingInactive("MainUI/BattlePausePopup")->ActiveSelf());
    std::vector<platform::Vector3> before;
    for (CharactorBehavior* unit : Units(VIRUS)) before.push_back(unit->GetTransform().Position());
    const std::size_t count = Units(VIRUS).size();
    const float timer = EnemyPortals()[0]->mTimer;
    const float cooldown = Play().mRightPanelBtn_01->mCounter;
    // Far longer than a spawn interval or the wait for a burst, so anything still running during
    // the pause would change the values noted above.
    StepSeconds(20.0f);
    // Fatal on a mismatch, because the next loop reads the noted positions by unit index.
    ASSERT_EQ(Units(VIRUS).size(), count);
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(Units(VIRUS)[i]->GetTransform().Position(), before[i]);
    EXPECT_EQ(EnemyPortals()[0]->mTimer, timer);
    EXPECT_EQ(Play().mRightPanelBtn_01->mCounter, cooldown);
    EXPECT_NE(PlayerPortals()[0]->mSpawBoot, 0.0f);
    ASSERT_TRUE(World()
                    .Find("MainUI/BattlePausePopup/Panel/ResumeBtn")
                    ->GetComponent<platform::ui::Button>()
                    ->Click());
    EXPECT_EQ(World().GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(World().FindIncludingInactive("MainUI/BattlePausePopup")->ActiveSelf());
    StepSeconds(1.0f);
    EXPECT_GT(EnemyPortals()[0]->mTimer, timer);
}

// The popup holds the battle in ENDING after the normal delay has passed. Its OK button starts a
// second, separate delay, and only that one leads to ENDED.
TEST_F(CampaignTest, TheFirstVictoryOfBattleFourShowsTheNewSkillAndEndsAfterItsOk) {
    WinBattle(4);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    platform::GameObject* popup = World().FindIncludingInactive("MainUI/SkillUnlock");
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDING);
    EXPECT_EQ(platform::Preferences::GetInt("skillLvl4Unlock"), 1);
    EXPECT_FALSE(Play().mTroopSpdSkill->GetTransform().Find("LockPanel")->GetGameObject().ActiveSelf());
    ASSERT_TRUE(
        World().Find("MainUI/SkillUnlock/Panel/OKBtn")->GetComponent<platform::ui::Button>()->Click());
    EXPECT_FALSE(popup->ActiveSelf());
    // Checks the delay from both sides: 0.1 s before it is over the battle is still ending, and
    // 0.2 s later, 0.1 s past it, the battle has ended.
    StepSeconds(BattlefieldMng::SKILL_POPUP_END_DELAY - 0.1f);
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDING);
    StepSeconds(0.2f);
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDED);
}

TEST_F(CampaignTest, BattleFourWonAgainEndsDirectly) {
    // Only the preference is set and the profile has no victory of battle 4, so it is this flag
    // that keeps the popup away. It must be set before the battle is won.
    platform::Preferences::SetInt("skillLvl4Unlock", 1);
    WinBattle(4);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDED);
    EXPECT_FALSE(World().FindIncludingInactive("MainUI/SkillUnlock")->ActiveSelf());
}

TEST_F(CampaignTest, TheEndOfBattleSevenUnlocksTheSecondPortalOnce) {
    OpenBattle(7);
    Play().StartBattle();
    StepSeconds(1.0f);
    ASSERT_FALSE(PlayerPortals()[1]->IsUnlocked());
    // The battle is lost on purpose: reaching the end of battle 7 is enough for the unlock, no
    // victory is needed.
    Destroy(*PlayerPortals()[0]);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    ASSERT_EQ(Battle().GetBattleStep(), Step::ENDED);
    EXPECT_TRUE(PlayerPortals()[1]->IsUnlocked());
    EXPECT_EQ(platform::Preferences::GetInt("portal2_Unlock"), 1);
    // The next time the portal follows the profile again: still locked before battle 7 is won.
    Play().RestartBattle();
    Battle().InitEnemySpawner();
    EXPECT_FALSE(PlayerPortals()[1]->IsUnlocked());
    Play().StartBattle();
    StepSeconds(1.0f);
    // The same end comes a second time, now with portal2_Unlock already at 1, so the portal must
    // stay locked.
    Destroy(*PlayerPortals()[0]);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    EXPECT_FALSE(PlayerPortals()[1]->IsUnlocked());
    EXPECT_EQ(platform::Preferences::GetInt("portal2_Unlock"), 1);
}

TEST_F(CampaignTest, ARestartedBattleCanBeFoughtAndEndedAgain) {
    OpenBattle(3);
    Play().StartBattle();
    StepSeconds(1.0f);
    Destroy(*PlayerPortals()[0]);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    ASSERT_EQ(Battle().GetBattleStep(), Step::ENDED);
    Play().RestartBattle();
    mField.StepFrames(1);
    EXPECT_EQ(Battle().GetBattleStep(), Step::BUILT);
    EXPECT_TRUE(World().FindIncludingInactive("MainUI/PlayBtnHolder/BattleBtn")->ActiveSelf());
    EXPECT_FALSE(World().FindIncludingInactive("MainUI/BattleDefeatPopup")->ActiveSelf());
    EXPECT_TRUE(World().FindIncludingInactive("MainUI/Button_Pause")->ActiveSelf());
    for (CharSpawner* portal : EnemyPortals()) EXPECT_TRUE(portal->IsAlive());
    EXPECT_TRUE(PlayerPortals()[0]->IsAlive());
    EXPECT_TRUE(Units(CELL).empty());
    Play().StartBattle();
    StepSeconds(1.0f);
    // Counts living units only, so that leftovers of the first round cannot pass for the five new
    // initial troops.
    EXPECT_EQ(AliveCount(Units(CELL)), 5);
    for (CharSpawner* portal : EnemyPortals()) Destroy(*portal);
    KillUnits(VIRUS);
    mField.StepFrames(1);
    StepSeconds(BattlefieldMng::END_DELAY + 0.1f);
    EXPECT_EQ(Battle().GetBattleStep(), Step::ENDED);
    EXPECT_TRUE(Battle().mIsPlayerWin);
    // One entry for two ends: the first round was a defeat, which opens the defeat popup and never
    // the result popup.
    EXPECT_EQ(mResult->mEnters, 1);
}

TEST_F(CampaignTest, GivingUpRemovesEverythingAndCancelsThePendingEnd) {
    OpenBattle(3);
    Play().StartBattle();
    StepSeconds(1.0f);
    Destroy(*PlayerPortals()[0]);
    // The defeat is decided within the blow itself, so the end is already pending when the player
    // gives up.
    ASSERT_EQ(Battle().GetBattleStep(), Step::ENDING);
    Battle().PlayerGiveup();
    // Runs past the moment at which the pending end would have fired; had it survived the give-up,
    // the step would now be ENDED and the defeat popup visible.
    StepSeconds(BattlefieldMng::END_DELAY + 1.0f);
    EXPECT_NE(Battle().GetBattleStep(), Step::ENDED);
    EXPECT_TRUE(Battle().mListSEnemySpawners.empty());
    EXPECT_TRUE(Battle().mListSPlayerSpawners.empty());
    EXPECT_TRUE(Units(CELL).empty());
    EXPECT_TRUE(Units(VIRUS).empty());
    EXPECT_FALSE(World().FindIncludingInactive("MainUI/BattleDefeatPopup")->ActiveSelf());
}

TEST_F(CampaignTest, ALevelWithoutCatalogueEntryBuildsOnlyThePlayersPortals) {
    OpenBattle(9999);
    EXPECT_TRUE(Battle().mListSEnemySpawners.empty());
    EXPECT_EQ(Battle().mListSPlayerSpawners.size(), 2u);
    Play().StartBattle();
    // Starting has no effect without a catalogue entry: the step stays BUILT and a log message
    // tells why.
    EXPECT_EQ(Battle().GetBattleStep(), Step::BUILT);
    EXPECT_TRUE(testsupport::Logged("there is no battle to start"));
}

}  // namespace
}  // namespace campaigntest
