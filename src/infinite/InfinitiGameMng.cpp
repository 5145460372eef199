// The infinite mode's manager: levels, generated waves, win and loss, chests, rewards, orders and the slider.
#include "infinite/InfinitiGameMng.h"

#include <algorithm>
#include <memory>

#include "battle/CharSpawner.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "campaign/CampaignLinks.h"
#include "campaign/CommandBar.h"
#include "catalogue/ArmyConfig.h"
#include "features/DailyMission.h"
#include "infinite/InfinitiBattleChestMenu.h"
#include "infinite/InfinitiVictoryMenu.h"
#include "infinite/PlayerTroopMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/ui/ButtonActions.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"

namespace {

using platform::ChildAt;
using platform::FindChild;
using platform::FindComponentOn;
using platform::GameObject;
using platform::SetShown;
using platform::Vector3;

using platform::ui::OnClick;

using platform::ui::SetText;

void LogEvent(std::string_view name, std::string_view parameter, int value) {
    GameFeatures::AnalyticsMng::Instance().LogEvent(name, parameter, value);
}

}  // namespace

// Only fields set from outside are registered here. What the manager works out while running, such
// as mNumOfEnemy, mCoinReward and the three rank lists, is left out and gets its value in Start or
// during a level.
void InfinitiGameMng::Describe(platform::FieldSet<InfinitiGameMng>& f) {
    f.Field("mEnemyCommander", &InfinitiGameMng::mEnemyCommander)
        .Field("mPlayerCommander", &InfinitiGameMng::mPlayerCommander)
        .Field("mHPBonus", &InfinitiGameMng::mHPBonus)
        .Field("mAtkBonus", &InfinitiGameMng::mAtkBonus)
        .Field("mDefBonus", &InfinitiGameMng::mDefBonus)
        .Field("mAtkSpdBonus", &InfinitiGameMng::mAtkSpdBonus)
        .Field("mAtkRangeBonus", &InfinitiGameMng::mAtkRangeBonus)
        .Field("mLvlTxt", &InfinitiGameMng::mLvlTxt)
        .Field("mBattlTxt", &InfinitiGameMng::mBattlTxt)
        .Field("mGameplayUI", &InfinitiGameMng::mGameplayUI)
        .Field("mBottomLayer", &InfinitiGameMng::mBottomLayer)
        .Field("mEnemyTroopTxt", &InfinitiGameMng::mEnemyTroopTxt)
        .Field("mSpawnEnemyPos", &InfinitiGameMng::mSpawnEnemyPos)
        .Field("mVictoryMenu", &InfinitiGameMng::mVictoryMenu)
        .Field("mFailMenu", &InfinitiGameMng::mFailMenu)
        .Field("mPauseMenu", &InfinitiGameMng::mPauseMenu)
        .Field("mChestMenu", &InfinitiGameMng::mChestMenu)
        .Field("mRandomTroopPanel", &InfinitiGameMng::mRandomTroopPanel)
        .Field("mBattleBtn", &InfinitiGameMng::mBattleBtn)
        .Field("mPlayerTroopMng", &InfinitiGameMng::mPlayerTroopMng)
        .Field("mSpdSlider", &InfinitiGameMng::mSpdSlider)
        .Field("mTapSpd", &InfinitiGameMng::mTapSpd)
        .Field("mTotalTimeReduction", &InfinitiGameMng::mTotalTimeReduction)
        .Field("mListChestPref", &InfinitiGameMng::mListChestPref)
        .Field("mHegistTxt", &InfinitiGameMng::mHegistTxt)
        .Field("mCurrentTxt", &InfinitiGameMng::mCurrentTxt)
        .Field("mLoadingScreen", &InfinitiGameMng::mLoadingScreen)
        .Field("mLoadingSlider", &InfinitiGameMng::mLoadingSlider)
        .Field("FPS", &InfinitiGameMng::FPS);
}

// ---- Scene start -----------------------------------------------------------------------------------

void InfinitiGameMng::Start() {
    platform::World& world = GetWorld();
    // The rank lists are filled once here and then reused for every wave. StarGame refuses to
    // begin a level while all three are empty.
    FillRankLists();
    if (GameObject* sound = world.FindIncludingInactive("SoundPlayer")) {
        mSoundMng.Reset(sound->GetComponent<platform::Component>());
    }
    BindButtons();
    ResetBonusTexts();
    SetShown(mGameplayUI, false);
    SetLevelTexts();
    // The drain rate is the full slider range divided by the seconds it should last: with
    // mTotalTimeReduction at 5, 100 / 5 gives 20 units per second. A zero or negative time would
    // divide badly, so it falls back to 100 units, a full slider gone in one second.
    mBoostSliderDownSpd = mTotalTimeReduction > 0 ? 100.0f / static_cast<float>(mTotalTimeReduction) : 100.0f;
    // The first wave's size is drawn before any fight so that the label can show it while the
    // player is still choosing troops. Later sizes come from DoSetNextLevel or StartRunAt.
    mNumOfEnemy = infiniteRules::FirstGroupSize(platform::Random::Shared(), GetLevel());
    ShowEnemyCount();
    LogEvent(GameFeatures::analyticsEvent::INFINITY_STAR_SEASON,
             GameFeatures::analyticsEvent::PARAM_INFINITY_SEASON, 1);
}

// Copies the rule tables into the member lists, dropping ids the catalogue cannot resolve. Only
// level 1 is checked here; PlaceEnemy looks up the stats again for the level actually drawn.
void InfinitiGameMng::FillRankLists() {
    const armyConfig::ArmyConfig& catalogue = armyConfig::ArmyConfig::Instance();
    // A troop the catalogue does not know (or cannot show at level 1) would leave a hole in the wave.
    const auto known = [&catalogue](std::span<const int> ids) {
        // Order and repeated ids are kept as they stand in the source table; an unknown id is
        // logged and skipped rather than stopping the start.
        std::vector<int> out;
        for (int id : ids) {
            const armyConfig::TroopConfig* troop = catalogue.GetTroopConfigById(id);
            if (troop && troop->GetConfigBylevel(1)) {
                out.push_back(id);
            } else {
                platform::log::Warn("infinite: the catalogue has no enemy troop " + std::to_string(id));
            }
        }
        return out;
    };
    mListEnemyRank_1 = known(infiniteRules::ENEMY_RANK_1);
    mListEnemyRank_2 = known(infiniteRules::ENEMY_RANK_2);
    mListEnemyRank_3 = known(infiniteRules::ENEMY_RANK_3);
}

// Connects the scene's controls to the methods below. The bar is bound by child position, so
// reordering its children changes which order each button gives.
void InfinitiGameMng::BindButtons() {
    OnClick(mBattleBtn.Get(), [this] { StarGame(); });
    if (GameObject* bar = mBottomLayer.Get()) {
        OnClick(ChildAt(bar, 0), [this] { ActiveAtack(); });
        // Child 0 is the attack button, so formations start at child 1 and the id is one less:
        // child 3 calls PlayerActiveDefend(2). The index is captured by value because the click
        // comes long after the loop has ended.
        for (int i = 1; i < bar->GetTransform().ChildCount(); ++i) {
            OnClick(ChildAt(bar, i), [this, i] { PlayerActiveDefend(i - 1); });
        }
    }
    OnClick(GetWorld().Find("MainUI/Button_Pause"), [this] { OnPauseGame(); });
    OnClick(FindChild(mPauseMenu.Get(), "Panel/ResumeBtn"), [this] { OnContinueGame(); });
    OnClick(FindChild(mPauseMenu.Get(), "Panel/HomeBtn"), [this] { LoadMainGameSence(); });
    OnClick(FindChild(mFailMenu.Get(), "Panel/RetryBtn"), [this] { ReStartInfinitiBattle(); });
    OnClick(FindChild(mFailMenu.Get(), "Panel/HomeBtn"), [this] { LoadMainGameSence(); });
}

// The level is kept by the roster, not here, so each caller reads the current number. Without a
// roster it counts as level 1.
int InfinitiGameMng::GetLevel() const {
    const PlayerTroopMng* roster = mPlayerTroopMng.Get();
    return roster ? roster->GetLevel() : 1;
}

void InfinitiGameMng::SetLevelTexts() const {
    SetText(mLvlTxt, "Level " + std::to_string(GetLevel()));
    SetText(mBattlTxt, "Battle: " + std::to_string(GetLevel()));
}

// Shows the size of the coming wave, not the number still alive: mNumOfEnemy is per group and a
// wave has two, so 7 reads as 14. The label is switched on first because StarGame hides it for the
// fight.
void InfinitiGameMng::ShowEnemyCount() const {
    GameObject* label = mEnemyTroopTxt.Get();
    if (!label) return;
    label->SetActive(true);
    if (auto* text = label->GetComponentInChildren<platform::ui::Text>(true))
        text->mText = "Enemy Troops: " + std::to_string(2 * mNumOfEnemy);
}

// ---- Starting a level ------------------------------------------------------------------------------

void InfinitiGameMng::StarGame() {
    PlayerTroopMng* roster = mPlayerTroopMng.Get();
    if (mRunState == eRunState::FIGHTING || mHomeRequested) return;
    if (!roster || !roster->IsReadyForBattle()) {
        if (auto* popup = FindComponentOn<MessagePopup>(GetWorld(), "PopupMng"))
            popup->ShowPopup("You didn't roll the random troops yet.", MessagePopup::POPUP_CONFIRM);
        return;
    }
    // One filled list is enough to go on. With all three empty no enemy could be drawn, and the
    // level would have nobody to defeat.
    if (mListEnemyRank_1.empty() && mListEnemyRank_2.empty() && mListEnemyRank_3.empty()) {
        AbortToHome("The enemy's troops are missing from the game data.");
        return;
    }
    LogEvent(GameFeatures::analyticsEvent::INFINITY_START_LVL,
             GameFeatures::analyticsEvent::PARAM_INFINITY_LVL, GetLevel());
    // The roster has to start the battle before the commander is asked for living troops; the
    // check below relies on that step having put them on the field.
    roster->StartBattle();
    TheCommanderCtrl* own = mPlayerCommander.Get();
    if (!own || own->GetTotalAliveTroop() == 0) {
        AbortToHome("Your troops could not take the field.");
        return;
    }
    // The state, coins and counters are set before the routine starts, since the wave adds to
    // mCoinReward and mEnemiesPlaced as it runs. Resetting them later could wipe out what the
    // first draw had added.
    mRunState = eRunState::FIGHTING;
    mCoinReward = 0;
    mEnemiesPlaced = 0;
    mWavePlaced = false;
    StopWave();
    mWave = StartCoroutine(GenerateEnemy());
    SetShown(mGameplayUI, true);
    SetShown(mEnemyTroopTxt, false);
    ShowFormationBar();
    if (auto* music = FindComponentOn<BattleMusicPlayer>(GetWorld(), "BgMusicPlayer"))
        music->PlayBattleSound(true);
}

void InfinitiGameMng::ShowFormationBar() {
    commandBar::LockUnownedFormations(mBottomLayer.Get());
}

// Leaves a level that cannot be played: the reason goes to the log and to a popup, then the normal
// way home is taken, which also blocks another start through mHomeRequested.
void InfinitiGameMng::AbortToHome(const std::string& reason) {
    platform::log::Warn("infinite: " + reason);
    if (auto* popup = FindComponentOn<MessagePopup>(GetWorld(), "PopupMng"))
        popup->ShowPopup(reason, MessagePopup::POPUP_CONFIRM);
    LoadMainGameSence();
}

// ---- The enemy wave --------------------------------------------------------------------------------

infiniteRules::EnemyPick InfinitiGameMng::Pick() {
    const infiniteRules::RankLists lists{std::span<const int>(mListEnemyRank_1),
                                         std::span<const int>(mListEnemyRank_2),
                                         std::span<const int>(mListEnemyRank_3)};
    infiniteRules::EnemyPick pick = infiniteRules::PickEnemy(platform::Random::Shared(), GetLevel(),
                                                             infiniteRules::RankRatesFor(GetLevel()), lists);
    mCoinReward += pick.coins;
    return pick;
}

// Runs as a coroutine, placing one troop every PLACE_STEP game seconds. Both shapes hold 2 *
// mNumOfEnemy troops: with 6 per group, either 12 of a single pick, or two groups of 6 with a new
// pick for each troop.
platform::Routine InfinitiGameMng::GenerateEnemy() {
    const int level = GetLevel();
    if (infiniteRules::DrawWaveShape(platform::Random::Shared()) == infiniteRules::eWaveShape::SINGLE_TYPE) {
        // One draw serves the whole wave, so its coins are booked once however many troops are
        // placed.
        const infiniteRules::EnemyPick pick = Pick();
        for (int i = 0; i < 2 * mNumOfEnemy; ++i) {
            co_await platform::WaitForSeconds{PLACE_STEP};
            PlaceEnemy(pick);
        }
        // Set right after the last placement with no wait between, so the last troop is already on
        // the field when OnTroopDie begins to accept an enemy defeat.
        mWavePlaced = true;
        mCoinReward += infiniteRules::WAVE_BONUS_PER_LEVEL * level;
    } else {
        for (int group = 0; group < 2; ++group) {
            for (int i = 0; i < mNumOfEnemy; ++i) {
                co_await platform::WaitForSeconds{PLACE_STEP};
                PlaceEnemy(Pick());
            }
            // The flag must be raised before the pause. Otherwise a second group beaten within
            // GROUP_PAUSE would have its last removal ignored, and no later one would come to end
            // the level.
            if (group == 1) mWavePlaced = true;
            co_await platform::WaitForSeconds{GROUP_PAUSE};
        }
        mCoinReward += infiniteRules::WAVE_BONUS_PER_LEVEL * level;
    }
    // The routine is about to finish, so its id is cleared and StopWave has nothing left to stop.
    mWave = 0;
    // With no enemy on the field there is never an enemy removal, and so no victory; the level is
    // given up instead of waiting for one.
    if (mRunState == eRunState::FIGHTING && mEnemiesPlaced == 0) {
        AbortToHome("No enemy troop could take the field.");
    }
}

// Creates one enemy and hands it to the enemy commander. Unknown stats, a missing spawn point or a
// template without CharactorBehavior end it early, leaving mEnemiesPlaced unchanged so that
// GenerateEnemy can tell when nothing was placed.
void InfinitiGameMng::PlaceEnemy(const infiniteRules::EnemyPick& pick) {
    const armyConfig::TroopConfig* troop =
        armyConfig::ArmyConfig::Instance().GetTroopConfigById(pick.troopId);
    const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(pick.level) : nullptr;
    GameObject* spawn = mSpawnEnemyPos.Get();
    if (!stats || !spawn) return;
    // Height and depth come from the spawn object; only x is replaced, by a whole number from
    // SPAWN_X_MIN to SPAWN_X_MAX, which spreads the troops over a few columns.
    const Vector3 at = spawn->GetTransform().Position();
    const int x = infiniteRules::Between(platform::Random::Shared(), SPAWN_X_MIN, SPAWN_X_MAX);
    GameObject* object = platform::Resources::Instantiate(
        troop->GetUnitTemplatePath(), {static_cast<float>(x), at.y, at.z}, spawn->GetTransform().Rotation());
    CharactorBehavior* unit = object ? object->GetComponent<CharactorBehavior>() : nullptr;
    if (!unit) return;
    TheCommanderCtrl* enemy = mEnemyCommander.Get();
    unit->SetUpAttribute(*stats);
    unit->SetTroopID(pick.troopId);
    unit->SetCommander(enemy);
    unit->mIsNeedUpdateUI = true;
    unit->SetAtkType(AtkTypeForRange(stats->mAtkRange));
    unit->SetupLevel(pick.level);
    // Detached from any parent with its world placement kept, so the unit stays where it was
    // created.
    object->GetTransform().SetParent(nullptr, true);
    if (enemy) enemy->AddTroop(object);
    ++mEnemiesPlaced;
}

// Can be called at any time: an id of 0 means no wave is running. Clearing the id keeps a later
// call from stopping the same routine twice.
void InfinitiGameMng::StopWave() {
    if (mWave != 0) StopCoroutine(mWave);
    mWave = 0;
}

// ---- Deaths and the end of a level -----------------------------------------------------------------

int InfinitiGameMng::CountUnits(const char* tag) const {
    int count = 0;
    GetWorld().ForEachWithTag(tag, [&count](GameObject& object) {
        if (object.GetComponent<CharactorBehavior>()) ++count;
    });
    return count;
}

void InfinitiGameMng::OnTroopDie(float x, float y, float z, int type) {
    // The first deciding removal moves the state away from FIGHTING, so further removals, for
    // instance both last units falling together, cannot decide the level again.
    if (mRunState != eRunState::FIGHTING) return;
    // The removed unit is still active and tagged here; units removed earlier are not.
    if (type == VIRUS) {
        // A count of 1 means the unit being removed is the last. The wave must be complete first:
        // if the first troop fell before the second was placed, the count would also be 1 although
        // the wave had only begun.
        if (mWavePlaced && CountUnits(VIRUS_TAG) == 1) OnEnemyRemoved({x, y, z});
    } else if (type == CELL) {
        if (CountUnits(CELL_TAG) == 1) {
            EndLevel(false);
            PlayVictoryOfSide(VIRUS);
        }
    }
}

// Handles the win from the place where the last enemy fell, which is where a chest would land. The
// state becomes WON at once, so losing the last own unit during the chest's delay cannot turn the
// win into a defeat.
void InfinitiGameMng::OnEnemyRemoved(Vector3 at) {
    mRunState = eRunState::WON;
    StopWave();
    PlaySound(BattleSoundPlayer::SOUND_WIN_BATTLE);
    PlayVictoryOfSide(CELL);
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    // The best level is written only when beaten: with a best of 7, winning level 7 saves nothing
    // and winning level 8 stores 8. It is saved before the chest and reward screens, so it does
    // not depend on them.
    if (profile.GetHegistInfiniti() < GetLevel()) {
        profile.SetHegistInfiniti(GetLevel());
        profile.SaveProfile();
    }
    const int d = infiniteRules::Between(platform::Random::Shared(), 1, 100);
    // A draw above the threshold goes straight to the reward screen. A draw up to it drops a
    // chest, and the reward then waits until the chest menu closes.
    if (d > infiniteRules::CHEST_DROP_ABOVE) {
        GameEnded(true);
        return;
    }
    DropChest(at);
}

void InfinitiGameMng::DropChest(Vector3 at) {
    mChestType = infiniteRules::ChestKindFor(infiniteRules::Between(platform::Random::Shared(), 1, 100));
    // A negative kind would turn into a huge unsigned number and fail the size check, so one test
    // covers both ends. With no template for the kind no chest appears, but the menu still opens.
    const auto kind = static_cast<std::size_t>(mChestType);
    if (kind < mListChestPref.size()) {
        mChest.Reset(InstantiateTemplateAt(mListChestPref[kind], {at.x, CHEST_HEIGHT, at.z}));
    }
    Invoke(&InfinitiGameMng::OpenChestMenu, CHEST_MENU_DELAY);
}

void InfinitiGameMng::OpenChestMenu() {
    GameObject* menu = mChestMenu.Get();
    auto* chest = menu ? menu->GetComponent<InfinitiBattleChestMenu>() : nullptr;
    if (!chest) {
        // Without a chest menu the level still pays.
        OnChestMenuExit();
        return;
    }
    chest->OnEnter(GetLevel(), mChestType);
}

// The other half of DropChest: removes the chest object, if one was created, and resumes the win
// that was held back for the menu.
void InfinitiGameMng::OnChestMenuExit() {
    if (GameObject* chest = mChest.Get()) GetWorld().Destroy(*chest);
    mChest.Reset();
    GameEnded(true);
}

// Makes one side celebrate. The living check matters because the unit being removed can still be
// active and tagged when this runs.
void InfinitiGameMng::PlayVictoryOfSide(int side) const {
    GetWorld().ForEachWithTag(TagOfSide(side), [](GameObject& object) {
        if (auto* unit = object.GetComponent<CharactorBehavior>(); unit && unit->IsAlive()) unit->Victory();
    });
}

void InfinitiGameMng::GameEnded(bool isPlayerWin) {
    EndLevel(isPlayerWin);
}

// The common end of a level. A win arrives through GameEnded, possibly after a chest; a loss comes
// directly from OnTroopDie, so the wave is stopped and the state set here for both.
void InfinitiGameMng::EndLevel(bool isPlayerWin) {
    StopWave();
    mRunState = isPlayerWin ? eRunState::WON : eRunState::LOST;
    // Counts a battle played, whether won or lost.
    GameFeatures::DailyMissionSystem::Instance().UpdateMissionProcess(GameFeatures::MISSION_INFINITY_BATTLE,
                                                                      1);
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    const int level = GetLevel();
    if (isPlayerWin) {
        // The coins gathered by the wave are copied so that the getters keep reporting the latest
        // victory after the next level sets mCoinReward back to 0.
        mLastCoins = mCoinReward;
        mLastGems = infiniteRules::LevelGems(level, profile.GetTotalBattleSaveStar());
        GameObject* menu = mVictoryMenu.Get();
        if (auto* victory = menu ? menu->GetComponent<InfinitiVictoryMenu>() : nullptr) {
            victory->OnEnter();
            victory->SetReward(mLastCoins, mLastGems);
        }
        return;
    }
    LogEvent(GameFeatures::analyticsEvent::INFINITY_FAIL_LVL,
             GameFeatures::analyticsEvent::PARAM_INFINITY_LVL, level);
    PlaySound(BattleSoundPlayer::SOUND_LOSE_BATTLE);
    SetShown(mFailMenu, true);
    SetText(mHegistTxt, "Highest Batte: " + std::to_string(profile.GetHegistInfiniti()));
    SetText(mCurrentTxt, "Current Batte: " + std::to_string(level));
}

// ---- The next level, the restart ------------------------------------------------------------------

void InfinitiGameMng::SetNextLvl() {
    if (mRunState != eRunState::WON) return;
    DoSetNextLevel();
}

void InfinitiGameMng::DoSetNextLevel() {
    PlayerTroopMng* roster = mPlayerTroopMng.Get();
    if (!roster) return;
    // The level is raised first, because the texts, the reinforcement test and the wave size below
    // all read it again.
    roster->SetLevel(roster->GetLevel() + 1);
    roster->ResetRandomTroop();
    SetLevelTexts();
    mRunState = eRunState::CHOOSING;
    SetShown(mVictoryMenu, false);
    SetShown(mRandomTroopPanel, true);
    SetShown(mBattleBtn, true);
    // The next level begins in formation 0. This also updates the bonus texts, sounds the horn and
    // highlights bar child 1.
    PlayerActiveDefend(0);
    SetShown(mGameplayUI, false);
    for (TheCommanderCtrl* commander : {mPlayerCommander.Get(), mEnemyCommander.Get()}) {
        if (commander) commander->UpdateCurrentNumOfTroop();
    }
    const int level = GetLevel();
    const int alive = mPlayerCommander ? mPlayerCommander->GetTotalAliveTroop() : 0;
    platform::Random& random = platform::Random::Shared();
    const int d = infiniteRules::Between(random, 1, 100);
    // Level 1 never gets an offer. Above it, either a draw up to 70 or fewer than 12 survivors is
    // enough: a draw of 85 with 9 alive gives one, 85 with 20 alive does not.
    if ((d <= REINFORCE_DRAW || alive < REINFORCE_BELOW) && level > 1) {
        // The delayed call holds a Ref and checks it when it fires, since the roster could be gone
        // by the time REINFORCE_DELAY has passed.
        platform::Ref<PlayerTroopMng> target(roster);
        Invoke(
            [target] {
                if (PlayerTroopMng* r = target.Get()) r->ShowRienforement();
            },
            REINFORCE_DELAY);
    }
    // The next wave is sized from both the new level and the survivors, so it is drawn after the
    // living troops have been counted.
    mNumOfEnemy = infiniteRules::NextGroupSize(random, level, alive);
    ShowEnemyCount();
}

void InfinitiGameMng::StartRunAt(int level) {
    PlayerTroopMng* roster = mPlayerTroopMng.Get();
    // Accepted only between fights and for level 1 or higher; during a battle it would change the
    // level under a wave already being placed.
    if (!roster || mRunState != eRunState::CHOOSING || level < 1) return;
    roster->SetLevel(level);
    SetLevelTexts();
    const int alive = mPlayerCommander ? mPlayerCommander->GetTotalAliveTroop() : 0;
    mNumOfEnemy = level == 1 ? infiniteRules::FirstGroupSize(platform::Random::Shared(), level)
                             : infiniteRules::NextGroupSize(platform::Random::Shared(), level, alive);
    ShowEnemyCount();
}

// Works only from a defeat. The old units go before the roster restarts, and the state returns to
// CHOOSING so that the battle button can start a level again.
void InfinitiGameMng::ReStartInfinitiBattle() {
    if (mRunState != eRunState::LOST) return;
    StopWave();
    CancelInvoke();
    SetShown(mFailMenu, false);
    DestroyUnits();
    if (PlayerTroopMng* roster = mPlayerTroopMng.Get()) roster->RestartInfinitiBattle();
    mRunState = eRunState::CHOOSING;
    SetLevelTexts();
    ResetBonusTexts();
    // No bar child has index -1, so this asks for no button to be highlighted in the new run.
    HighlightBar(-1);
    SetShown(mGameplayUI, false);
    for (TheCommanderCtrl* commander : {mPlayerCommander.Get(), mEnemyCommander.Get()}) {
        if (!commander) continue;
        commander->UpdateCurrentNumOfTroop();
        commander->ResetTotalTroopUI();
    }
    ShowEnemyCount();
}

void InfinitiGameMng::DestroyUnits() const {
    platform::World& world = GetWorld();
    // Units are gathered first and changed afterwards, so the walk over tagged objects does not
    // run while those objects are being switched off and destroyed.
    std::vector<GameObject*> doomed;
    for (const char* tag : {CELL_TAG, VIRUS_TAG}) {
        world.ForEachWithTag(tag, [&doomed](GameObject& object) {
            if (object.GetComponent<CharactorBehavior>()) doomed.push_back(&object);
        });
    }
    // Destroyed at once, so that the new run's counts and formations never see them.
    for (GameObject* object : doomed) {
        object->SetActive(false);
        world.Destroy(*object);
    }
}

// ---- Orders ----------------------------------------------------------------------------------------

void InfinitiGameMng::PlayerActiveDefend(int id) {
    if (auto* commander = FindComponentOn<TheCommanderCtrl>(GetWorld(), "TheCommander"))
        commander->ActiveFrom(id);
    commandBar::ShowFormationBonus(BonusPanel(), id);
    PlaySound(BattleSoundPlayer::SOUND_DEF_HORN);
    HighlightBar(id + 1);
}

// The counterpart of PlayerActiveDefend: an attack has no formation, so the bonus texts are
// cleared and bar child 0 is highlighted.
void InfinitiGameMng::ActiveAtack() {
    PlaySound(BattleSoundPlayer::SOUND_ATK_HORN);
    if (auto* commander = FindComponentOn<TheCommanderCtrl>(GetWorld(), "TheCommander"))
        commander->CommandAtk();
    HighlightBar(0);
    ResetBonusTexts();
}

void InfinitiGameMng::HighlightBar(int child) const {
    commandBar::Highlight(mBottomLayer.Get(), child);
}

void InfinitiGameMng::ResetBonusTexts() {
    commandBar::ShowNoBonus(BonusPanel());
}

commandBar::BonusTexts InfinitiGameMng::BonusPanel() const {
    return {mHPBonus.Get(), mAtkBonus.Get(), mDefBonus.Get(), mAtkSpdBonus.Get(), mAtkRangeBonus.Get()};
}

// ---- Pause and home --------------------------------------------------------------------------------

void InfinitiGameMng::OnPauseGame() {
    SetShown(mPauseMenu, true);
    GetWorld().GetTime().SetTimeScale(0.0f);
}

void InfinitiGameMng::OnContinueGame() {
    SetShown(mPauseMenu, false);
    GetWorld().GetTime().SetTimeScale(1.0f);
}

void InfinitiGameMng::LoadMainGameSence() {
    // The first request wins; repeated presses during the delay do not queue a second trip. The
    // same flag stops StarGame from opening a new level meanwhile.
    if (mHomeRequested) return;
    mHomeRequested = true;
    // The home button of the pause screen is pressed with the game stopped.
    GetWorld().GetTime().SetTimeScale(1.0f);
    Invoke(
        [this] {
            platform::World& world = GetWorld();
            if (auto* music = FindComponentOn<BattleMusicPlayer>(world, "BgMusicPlayer"))
                music->ResumseSound();
            LogEvent(GameFeatures::analyticsEvent::INFINITY_QUIT_SEASON,
                     GameFeatures::analyticsEvent::PARAM_INFINITY_LVL, GetLevel());
            SetShown(mLoadingScreen, true);
            if (auto* music = FindComponentOn<BattleMusicPlayer>(world, "BgMusicPlayer"))
                music->PlayBattleSound(false);
            GameFeatures::DailyMissionSystem::Instance().SaveData();
            if (mLoading == 0) mLoading = StartCoroutine(LoadMainGame());
        },
        HOME_DELAY);
}

platform::Routine InfinitiGameMng::LoadMainGame() {
    // Waiting a frame lets the loading screen, switched on just before, appear before the load
    // begins.
    co_await platform::NextFrame{};
    std::shared_ptr<platform::AsyncOperation> load = GetWorld().Scenes().LoadSceneAsync("MainGame");
    // The loop also ends on an error, since a failed load might never report isDone. The shared
    // pointer keeps the operation alive across the waits.
    while (!load->isDone && load->error.empty()) {
        platform::log::Debug("Pro :" + std::to_string(load->progress));
        if (platform::ui::Slider* bar = mLoadingSlider.Get()) bar->SetValue(load->progress);
        co_await platform::NextFrame{};
    }
    if (!load->error.empty()) platform::log::Warn("infinite: cannot go home: " + load->error);
    mLoading = 0;
}

// ---- Every frame -----------------------------------------------------------------------------------

int InfinitiGameMng::GetSpeedValue() const {
    const platform::ui::Slider* slider = mSpdSlider.Get();
    return slider ? static_cast<int>(slider->Value()) : 0;
}

void InfinitiGameMng::TapSpeed() {
    // The sum is kept within the slider's range: 96 plus a tap of 8 becomes 100.
    if (platform::ui::Slider* slider = mSpdSlider.Get())
        slider->SetValue(static_cast<float>(std::clamp(GetSpeedValue() + mTapSpd, 0, 100)));
}

void InfinitiGameMng::Update() {
    const platform::Time& time = GetWorld().GetTime();
    // Unscaled time keeps the display working while the game is paused. A frame time of 0 is
    // skipped to avoid dividing by it; 0.03 seconds shows 33.
    if (platform::ui::Text* fps = FPS.Get(); fps && time.UnscaledDeltaTime() > 0.0f)
        fps->mText = std::to_string(static_cast<int>(1.0f / time.UnscaledDeltaTime()));
    UpdateSpeedSlider();
}

// Each frame takes the drain off, adds a tap if there was one, and passes the result to the
// player's troops as an attack-speed factor.
void InfinitiGameMng::UpdateSpeedSlider() {
    platform::ui::Slider* slider = mSpdSlider.Get();
    if (!slider) return;
    const platform::Time& time = GetWorld().GetTime();
    // The drain's fraction is carried to the next frame, so the full slider empties in
    // mTotalTimeReduction seconds at any frame rate instead of never at a high one.
    mDrainCarry += mBoostSliderDownSpd * time.DeltaTime();
    // Only whole units are taken. At 20 units per second and frames of 0.03 seconds, the first
    // frame carries 0.6 and drains nothing; the second reaches 1.2, drains 1 and keeps 0.2.
    const int drain = static_cast<int>(mDrainCarry);
    mDrainCarry -= static_cast<float>(drain);
    int v = std::clamp(GetSpeedValue() - drain, 0, 100);
    // Presses made while the game is paused, such as those on the pause menu's buttons, must not
    // charge the boost.
    if (time.TimeScale() > 0.0f) {
        if (auto* input = GetWorld().FindSystem<platform::ui::InputRouter>();
            input && input->PointerPressedThisFrame())
            v += mTapSpd;
    }
    v = std::clamp(v, 0, 100);
    // An empty slider has nothing left to drain, so the leftover fraction is dropped instead of
    // being charged against the next tap.
    if (v == 0) mDrainCarry = 0.0f;
    slider->SetValue(static_cast<float>(v));
    // The factor runs from 1.0 at an empty slider to 2.0 at a full one, with 50 giving 1.5. It is
    // sent every frame, so troops that join later receive it too.
    if (TheCommanderCtrl* own = mPlayerCommander.Get())
        own->UpdateAtkSpdForAllTroop(1.0f + static_cast<float>(v) / 100.0f);
}

// mSoundMng is held as a plain Component, so the player is looked up through its object on each
// call. If any link is missing, the sound is skipped.
void InfinitiGameMng::PlaySound(int sound) const {
    GameObject* player = mSoundMng ? &mSoundMng->GetGameObject() : nullptr;
    if (auto* effects = player ? player->GetComponent<BattleSoundPlayer>() : nullptr)
        effects->PlaySound(sound);
}
