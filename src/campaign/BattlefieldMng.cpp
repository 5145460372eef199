// The campaign battle manager: building, starting, deciding and ending a battle, and the portal-wide orders.
#include "campaign/BattlefieldMng.h"

#include <algorithm>
#include <string>

#include "battle/BattleCleanup.h"
#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/CharactorBehavior.h"
#include "battle/EnemyCommanderAI.h"
#include "battle/TheCommanderCtrl.h"
#include "campaign/CampaignLinks.h"
#include "campaign/GamePlay.h"
#include "catalogue/ArmyConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/SceneInstance.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsMng.h"

namespace BattlefieldComponent {
namespace {

using platform::FindComponentOn;
using platform::SetShown;

using platform::GameObject;
using platform::Ref;

// Flags for unlocks granted once: the unlock runs while the stored value is 0 and writes 1 as it
// does so.
constexpr const char* SKILL_UNLOCK_PREFERENCE = "skillLvl4Unlock";
constexpr const char* PORTAL2_UNLOCK_PREFERENCE = "portal2_Unlock";

// One reference shared by Awake, which claims it, and Instance, which reads it. As a
// function-local static it is built on first use, whatever the order in which other statics are
// initialised.
Ref<BattlefieldMng>& Survivor() {
    static Ref<BattlefieldMng> survivor;
    return survivor;
}

/// Every living portal in the list, in list order.
template <class Fn>
void ForEachPortal(const std::vector<Ref<CharSpawner>>& portals, Fn fn) {
    // The loop walks the caller's own list, so fn must not add to it or clear it: that would
    // invalidate the iteration.
    for (const Ref<CharSpawner>& portal : portals) {
        if (CharSpawner* p = portal.Get()) fn(*p);
    }
}

}  // namespace

// Null while no manager holds the claim, so callers test the result, as RunBattle does.
BattlefieldMng* BattlefieldMng::Instance() {
    return Survivor().Get();
}

// The first manager to claim the shared reference is the one Instance returns; one whose claim is
// refused only marks itself as a duplicate here.
void BattlefieldMng::Awake() {
    mIsDuplicate = !ClaimSceneInstance(Survivor(), *this);
}

// ---- Scene lookups ---------------------------------------------------------------------------------

GameObject* BattlefieldMng::MainUI() const {
    return GetWorld().FindIncludingInactive("MainUI");
}

// Null both when MainUI is missing and when it has no such child, so a scene without that piece of
// interface only loses the piece.
GameObject* BattlefieldMng::UiChild(const char* name) const {
    GameObject* ui = MainUI();
    platform::Transform* child = ui ? ui->GetTransform().Find(name) : nullptr;
    return child ? &child->GetGameObject() : nullptr;
}

// Looked up afresh for each build, since the references must point into the scene now loaded. A
// popup that is not found leaves its reference empty.
void BattlefieldMng::FindPopups() {
    mWinBattlePoup.Reset(UiChild("New_BattleResultPopup"));
    mPauseBattlePoup.Reset(UiChild("BattlePausePopup"));
    mDefeatBattlePoup.Reset(UiChild("BattleDefeatPopup"));
}

void BattlefieldMng::HidePopups() {
    SetShown(mWinBattlePoup, false);
    SetShown(mPauseBattlePoup, false);
    SetShown(mDefeatBattlePoup, false);
}

void BattlefieldMng::ShowPauseButton(bool visible) {
    if (GameObject* button = UiChild("Button_Pause")) button->SetActive(visible);
}

GamePlay* BattlefieldMng::FindGamePlay() const {
    return FindComponentOn<GamePlay>(GetWorld(), "GamePlay");
}

TheCommanderCtrl* BattlefieldMng::FindCommander(const char* name) const {
    return FindComponentOn<TheCommanderCtrl>(GetWorld(), name);
}

// The layout is chosen by the number of portals, not by the battle: three enemy portals use
// "SpawnerPosSetup/Enemy/Spw_3". The result may be empty or shorter than count, so callers check
// the index before they read a mark.
std::vector<GameObject*> BattlefieldMng::Layout(const char* side, int count) const {
    std::vector<GameObject*> marks;
    const std::string path = std::string("SpawnerPosSetup/") + side + "/Spw_" + std::to_string(count);
    GameObject* layout = GetWorld().FindIncludingInactive(path);
    if (!layout) {
        platform::log::Warn("battlefield: no portal layout '" + path + "'; portals stand at the origin");
        return marks;
    }
    // Child order is the portal order: portal i stands on mark i.
    for (GameObject* child : layout->GetTransform().Children()) marks.push_back(child);
    return marks;
}

// Returns a portal tied to this manager and its side, but not yet in a list or given attributes;
// the caller does both. Null when the template yields no object or one without a CharSpawner.
CharSpawner* BattlefieldMng::BuildPortal(const char* templatePath, platform::Vector3 position, int side) {
    GameObject* object = InstantiateTemplateAt(templatePath, position);
    CharSpawner* portal = object ? object->GetComponent<CharSpawner>() : nullptr;
    if (!portal) {
        // Without this, an object that is no portal would stay in the scene with nothing referring
        // to it.
        if (object) GetWorld().Destroy(*object);
        return nullptr;
    }
    if (GameObject* level = GetWorld().FindIncludingInactive("GameLevel")) {
        object->GetTransform().SetParent(&level->GetTransform(), true);
    }
    portal->AsignBattlefield(this);
    portal->mSpawnType = side;
    return portal;
}

// ---- Building --------------------------------------------------------------------------------------

void BattlefieldMng::InitEnemySpawner() {
    // Portals of an earlier build go first, or the new ones would be appended to the same lists
    // and count in the win check.
    ClearBattle();
    FindPopups();
    HidePopups();
    mBattleStep = eBattleStep::BUILT;
    // The commander has to be found before the enemy portals are built, because BuildEnemyPortals
    // ends by handing it the boss.
    if (GameObject* enemy = GetWorld().FindIncludingInactive("EnemyCommander")) {
        mEnemyCommanderAI.Reset(enemy->GetComponent<EnemyCommanderAI>());
    }
    if (battleConfig::BattleConfig* config =
            battleConfig::BattleConfigMng::Instance().GetBattleById(mCurentLevelId)) {
        mBattleConfig = config;
        BuildEnemyPortals(*config);
    } else {
        platform::log::Warn("battlefield: the catalogue has no battle " + std::to_string(mCurentLevelId));
    }
    // The player's side is built even when the catalogue lacks the battle; StarBattle is what
    // refuses to run without an entry.
    InitPlayerSpawner();
}

void BattlefieldMng::BuildEnemyPortals(const battleConfig::BattleConfig& config) {
    const int count = static_cast<int>(config.mListSpawner.size());
    const std::vector<GameObject*> marks = Layout("Enemy", count);
    for (int i = 0; i < count; ++i) {
        const platform::Vector3 at =
            i < static_cast<int>(marks.size()) ? marks[i]->GetTransform().Position() : platform::Vector3{};
        CharSpawner* portal = BuildPortal(ENEMY_SPAWNER_TEMPLATE, at, VIRUS);
        // A portal that could not be built is left out, so the list can be shorter than the
        // catalogue's and later code counts the list instead.
        if (!portal) continue;
        portal->SetupAttribute(config.mListSpawner[i]);
        mListSEnemySpawners.emplace_back(portal);
    }
    if (EnemyCommanderAI* ai = mEnemyCommanderAI.Get()) ai->SetBossInfor(config.mBossId, config.mBossLevel);
}

// Builds a portal for each entry of the army profile, locked ones included, all starting with the
// first troop of the army at its own level; only the spawn speed differs by portal. An army
// without troops gets no portals, as there would be nothing to send.
void BattlefieldMng::InitPlayerSpawner() {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    const playerProfile::ArmyProfile& army = profile.GetArmyProfile();
    if (army.mListArmies.empty()) return;
    const playerProfile::ArmyDefine& firstTroop = army.mListArmies.front();
    const int count = static_cast<int>(army.mListPortal.size());
    const std::vector<GameObject*> marks = Layout("Player", count);
    // The current battle is not yet won, hence the minus one. With mCurrentBattleID at 5, four
    // battles are cleared: a portal with mUnlockLevel 4 is open, while one with 5 stays locked and
    // is given that 5.
    const int cleared = profile.mCurrentBattleID - 1;
    for (int i = 0; i < count; ++i) {
        const playerProfile::PortalDef& def = army.mListPortal[i];
        const platform::Vector3 at =
            i < static_cast<int>(marks.size()) ? marks[i]->GetTransform().Position() : platform::Vector3{};
        CharSpawner* portal = BuildPortal(PLAYER_SPAWNER_TEMPLATE, at, CELL);
        if (!portal) continue;
        portal->SetupAttribute({firstTroop.ArmyId, firstTroop.ArmyLevel, def.mSpeed});
        portal->SetPortalId(def.mID);
        if (cleared < def.mUnlockLevel) {
            portal->SetUnLockStatus(false, def.mUnlockLevel);
        } else {
            portal->SetUnLockStatus(true, -1);
        }
        mListSPlayerSpawners.emplace_back(portal);
        // The first portal is the one GamePlay needs for its tutorial, so it is passed on as soon
        // as it is fully set up.
        if (i == 0) {
            if (GamePlay* gamePlay = FindGamePlay()) gamePlay->SetupFunctionForTut(portal);
        }
    }
}

// ---- Starting --------------------------------------------------------------------------------------

void BattlefieldMng::StarBattle() {
    if (!mBattleConfig) {
        platform::log::Warn("battlefield: battle " + std::to_string(mCurentLevelId) +
                            " cannot start: no entry");
        return;
    }
    const int id = mBattleConfig->mId;
    mBattleStep = eBattleStep::RUNNING;
    StartEnemyPortals(id);
    ForEachPortal(mListSPlayerSpawners, [](CharSpawner& p) {
        // Locked portals are in the list too, so they have to be skipped here or they would send
        // troops.
        if (p.IsUnlocked()) p.SetSpawnStatus(true);
    });
    const int portals = static_cast<int>(mListSEnemySpawners.size());
    if (EnemyCommanderAI* ai = mEnemyCommanderAI.Get()) {
        ai->OnBattleStart(id);
        ai->SetTotalSpawner(portals);
    }
    // A boss id of -1 means the battle has no boss. Counting it as already dead lets the fall of
    // the enemy portals alone bring victory; otherwise OnBossDie has to set this.
    mIsBossDie = mBattleConfig->mBossId == -1;
    StartCoroutine(SpawnInitalTroop());
}

// Opens the enemy portals with a first wave that grows by one unit every four battles, from 5 up
// to 20 at battle 60. The share is rounded down and one is added, so the wave can exceed the
// target: battle 10 with three portals gives 2 + 5 = 7 troops, 7 / 3 + 1 = 3 each, 9 in all.
void BattlefieldMng::StartEnemyPortals(int battleId) {
    const int portals = static_cast<int>(mListSEnemySpawners.size());
    const int troops = battleId <= 2 ? 5 : std::min(std::max(battleId / 4, 0), 15) + 5;
    // The test avoids a division by zero when no enemy portal was built.
    const int each = portals > 0 ? troops / portals + 1 : 0;
    ForEachPortal(mListSEnemySpawners, [each](CharSpawner& p) {
        p.SetSpawnStatus(true);
        p.SpawnIntance(each);
    });
}

// Brings out the player's opening troops one at a time, spread over game time. Restart and give-up
// stop it through StopAllCoroutines, so no leftover unit walks into the next battle.
platform::Routine BattlefieldMng::SpawnInitalTroop() {
    const playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    const int troopId = profile.mCurrentInitiTroopId;
    const playerProfile::ArmyDefine* owned = profile.GetArmyProfile().GetArmyDefineById(troopId);
    // A troop the army does not own gets level 0, and SpawnInitialUnit then places a unit only if
    // the catalogue has stats for that level.
    const int level = owned ? owned->ArmyLevel : 0;
    // These two troops come out as a single unit, whatever number the profile holds.
    const int total = troopId == 50 || troopId == 51 ? 1 : profile.mNumOfInitialTroop;
    for (int i = 0; i < total; ++i) {
        co_await platform::WaitForSeconds{INITIAL_TROOP_STEP};
        // Read again after each wait, because the list may have been cleared or the portal
        // destroyed in the meantime; a pointer kept from before the wait could dangle.
        CharSpawner* portal = mListSPlayerSpawners.empty() ? nullptr : mListSPlayerSpawners.front().Get();
        if (!portal) co_return;
        SpawnInitialUnit(troopId, level, *portal);
    }
}

// Places one unit directly, without going through the portal's own spawning, so the level,
// commander, attack type and boosters are all set here. The portal supplies only the position and
// the commander.
void BattlefieldMng::SpawnInitialUnit(int troopId, int level, const CharSpawner& portal) {
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(level) : nullptr;
    // Checked before the random draw below, so a troop without stats uses up no random number and
    // leaves the sequence unchanged for everything after it.
    if (!stats) {
        platform::log::Debug("battlefield: no initial troop " + std::to_string(troopId) + " at level " +
                             std::to_string(level));
        return;
    }
    const platform::Vector3 portalAt = portal.GetTransform().Position();
    // Whole tenths around the centre line, so units do not stack: a draw of 7 gives x = 0.7. The
    // portal's own x is not used. The draw comes from the shared source that RunBattle seeds, so
    // adding or moving draws changes how a seeded battle plays out.
    const float x = static_cast<float>(platform::Random::Shared().Range(-15, 15)) / 10.0f;
    GameObject* object = InstantiateTemplateAt(troop->GetUnitTemplatePath(), {x, portalAt.y, portalAt.z});
    CharactorBehavior* unit = object ? object->GetComponent<CharactorBehavior>() : nullptr;
    if (!unit) return;
    unit->SetUpAttribute(*stats);
    unit->SetTroopID(troopId);
    unit->mIsNeedUpdateUI = true;
    TheCommanderCtrl* commander = portal.GetCommander();
    unit->SetCommander(commander);
    unit->SetAtkType(AtkTypeForRange(stats->mAtkRange));
    unit->SetupLevel(level);
    object->GetTransform().SetParent(nullptr, true);
    // The commander has to know the unit for it to be part of its troops; a portal without a
    // commander still gets its unit on the field.
    if (commander) commander->AddTroop(object);
    // The boosters below belong to the player, so units of the other side stop here, already fully
    // set up.
    if (unit->mType != CELL) return;
    if (GamePlay* gamePlay = FindGamePlay()) {
        if (BoosterItemCtrl* booster = gamePlay->GetBattleBoost()) unit->SetBooster(booster);
        if (gamePlay->IsActiveAtkSpd()) unit->ActiveAtkSpdBoot(true);
    }
}

// ---- Deciding --------------------------------------------------------------------------------------

void BattlefieldMng::OnSpawnerDie(CharSpawner* spawner) {
    (void)spawner;
    CheckWinStatus();
}

void BattlefieldMng::OnBossDie(int bossId) {
    (void)bossId;
    // Set before the check, which grants no victory while the boss counts as alive.
    mIsBossDie = true;
    TheCommanderCtrl* enemy = FindCommander("EnemyCommander");
    // While the enemy commander still reports a total other than zero, the decision is left to a
    // later call.
    if (!enemy || enemy->GetTotalEnemy() == 0) CheckWinStatus();
}

// Destroyed portals count as down, and so does an empty list, since nothing in it is alive.
bool BattlefieldMng::AllDown(const std::vector<Ref<CharSpawner>>& portals) {
    return std::none_of(portals.begin(), portals.end(),
                        [](const Ref<CharSpawner>& p) { return p.Get() && p->IsAlive(); });
}

// Defeat needs only the player's portals down; victory needs the enemy's portals down and the boss
// dead. If both sides are down in the same check, the player loses, because the defeat branch runs
// second and overwrites the win.
void BattlefieldMng::CheckWinStatus() {
    // Only a running battle is decided, and only once (see the class comment).
    if (mBattleStep != eBattleStep::RUNNING) return;
    const bool enemyDown = AllDown(mListSEnemySpawners);
    const bool playerDown = AllDown(mListSPlayerSpawners);
    if (enemyDown) {
        // Set even while the boss still lives. The battle then stays RUNNING, and a later fall of
        // the player's portals turns this back to false.
        mIsPlayerWin = true;
        if (mIsBossDie) {
            ShowPauseButton(false);
            PlayVictoryOfSide(CELL);
        }
    }
    if (playerDown) {
        mIsPlayerWin = false;
        ShowPauseButton(false);
        PlayVictoryOfSide(VIRUS);
    }
    if (playerDown || (enemyDown && mIsBossDie)) ScheduleEnd(enemyDown && !playerDown);
}

// Finds the side by its tag instead of the commanders' lists, which reaches units and bosses in
// one pass; an object with neither component is passed over.
void BattlefieldMng::PlayVictoryOfSide(int side) const {
    GetWorld().ForEachWithTag(TagOfSide(side), [](GameObject& object) {
        if (auto* unit = object.GetComponent<CharactorBehavior>()) unit->Victory();
        if (auto* boss = object.GetComponent<BossBehavior>()) boss->Victory();
    });
}

void BattlefieldMng::ScheduleEnd(bool victory) {
    // Leaving RUNNING is what makes the decision final: portals that fall during the delay no
    // longer reach the win check's logic.
    mBattleStep = eBattleStep::ENDING;
    PlaySound(victory ? BattleSoundPlayer::SOUND_WIN_BATTLE : BattleSoundPlayer::SOUND_LOSE_BATTLE);
    // The first victory in this battle takes a detour: after the delay the skill popup opens in
    // place of the end, and BattleEnded is scheduled only by OnNewSkillPopupClosed. The flag is
    // written at once, so winning the battle again ends it the usual way.
    if (victory && mCurentLevelId == NEW_SKILL_BATTLE &&
        platform::Preferences::GetInt(SKILL_UNLOCK_PREFERENCE) == 0) {
        platform::Preferences::SetInt(SKILL_UNLOCK_PREFERENCE, 1);
        Invoke(&BattlefieldMng::ShowNewSkillUnlock, END_DELAY);
        return;
    }
    Invoke(&BattlefieldMng::BattleEnded, END_DELAY);
}

void BattlefieldMng::PlaySound(int sound) const {
    if (auto* player = FindComponentOn<BattleSoundPlayer>(GetWorld(), "SoundPlayer"))
        player->PlaySound(sound);
}

void BattlefieldMng::ShowNewSkillUnlock() {
    if (!mIsPlayerWin) return;
    if (GameObject* popup = UiChild("SkillUnlock")) popup->SetActive(true);
    if (GamePlay* gamePlay = FindGamePlay()) gamePlay->UnlockTroopSpdSkill();
}

void BattlefieldMng::OnNewSkillPopupClosed() {
    Invoke(&BattlefieldMng::BattleEnded, SKILL_POPUP_END_DELAY);
}

// ---- Ending ----------------------------------------------------------------------------------------

void BattlefieldMng::BattleEnded() {
    DoEndBattle();
}

// Stops the spawning on both sides, then reports and shows the outcome held in mIsPlayerWin, which
// must be settled by now. A second call does nothing, so the outcome is reported once.
void BattlefieldMng::DoEndBattle() {
    if (mBattleStep == eBattleStep::ENDED) return;
    // Set before the calls below, so anything they trigger already sees a finished battle. This
    // step is also what ends the loop in RunBattle.
    mBattleStep = eBattleStep::ENDED;
    platform::World& world = GetWorld();
    if (auto* music = FindComponentOn<BattleMusicPlayer>(world, "BgMusicPlayer")) music->ResumseSound();
    if (mCurentLevelId == 1) {
        if (auto* tutorial = FindComponentOn<BattleTutorial>(world, "FistBattleTutorial"))
            tutorial->ForceFinishBattleTut();
    }
    ForEachPortal(mListSEnemySpawners, [](CharSpawner& p) { p.SetSpawnStatus(false); });
    ForEachPortal(mListSPlayerSpawners, [](CharSpawner& p) { p.SetSpawnStatus(false); });
    GamePlay* gamePlay = FindGamePlay();
    if (mIsPlayerWin) {
        if (gamePlay) gamePlay->OnGameEnded(true);
        GameObject* popup = mWinBattlePoup.Get();
        BattleResultView* result = popup ? popup->GetComponent<BattleResultView>() : nullptr;
        // A result view runs its own entrance; a popup without one is simply shown.
        if (result) {
            result->OnEnter();
        } else {
            SetShown(mWinBattlePoup, true);
        }
    } else {
        if (gamePlay) gamePlay->OnGameEnded(false);
        SetShown(mDefeatBattlePoup, true);
        GameFeatures::AnalyticsMng::Instance().LogLvlLoseEvent(mBattleConfig ? mBattleConfig->mId
                                                                             : mCurentLevelId);
    }
    if (EnemyCommanderAI* ai = mEnemyCommanderAI.Get()) ai->OnBattleEnded();
    // Tested after the outcome is handled and for a win and a loss alike; the preference keeps it
    // to one time.
    if (mCurentLevelId == SECOND_PORTAL_BATTLE &&
        platform::Preferences::GetInt(PORTAL2_UNLOCK_PREFERENCE) == 0) {
        UnlockSecondPortal();
    }
}

void BattlefieldMng::UnlockSecondPortal() {
    platform::Preferences::SetInt(PORTAL2_UNLOCK_PREFERENCE, 1);
    if (mListSPlayerSpawners.size() < 2) return;
    // Index 1 is the second portal in list order. Opening it here changes the portal already
    // standing, with the same -1 that InitPlayerSpawner passes for an open one.
    CharSpawner* portal = mListSPlayerSpawners[1].Get();
    if (!portal) return;
    portal->SetUnLockStatus(true, -1);
    SetShown(portal->mTroopImg, false);
}

// ---- Pause, restart, give-up -----------------------------------------------------------------------

void BattlefieldMng::PauseGame() {
    SetShown(mPauseBattlePoup, true);
    GetWorld().GetTime().SetTimeScale(0.0f);
}

void BattlefieldMng::ResumeGame() {
    SetShown(mPauseBattlePoup, false);
    GetWorld().GetTime().SetTimeScale(1.0f);
}

// Reuses the standing portals instead of rebuilding them, and leaves the battle at BUILT, so
// StarBattle has to be called again before anything is decided.
void BattlefieldMng::RestartBattle() {
    // A restart may come from the pause popup, where the time scale is 0; without this the new
    // battle would stand still.
    GetWorld().GetTime().SetTimeScale(1.0f);
    ShowPauseButton(true);
    ForEachPortal(mListSEnemySpawners, [](CharSpawner& p) { p.RestartGame(); });
    ForEachPortal(mListSPlayerSpawners, [](CharSpawner& p) {
        if (p.IsUnlocked()) p.RestartGame();
    });
    HidePopups();
    if (EnemyCommanderAI* ai = mEnemyCommanderAI.Get()) ai->OnBattelRestart();
    mIsPlayerWin = false;
    // Only a resting value: StarBattle derives it again from the battle's boss id.
    mIsBossDie = false;
    // A restart drops an end still pending, so the battle that follows is decided afresh.
    CancelInvoke();
    // Stops opening troops that are still coming out; StarBattle launches a new round of them.
    StopAllCoroutines();
    mBattleStep = eBattleStep::BUILT;
}

// Unlike a restart, this removes the units and the portals themselves, so InitEnemySpawner must
// build them again before another battle. Pending ends are cancelled too, or a result popup could
// still appear after the player gave up.
void BattlefieldMng::PlayerGiveup() {
    DestroyUnitsAndBoss(GetWorld());
    ClearBattle();
    CancelInvoke();
    StopAllCoroutines();
    mBattleStep = eBattleStep::BUILT;
}

// Destroys the portals of both sides and empties the lists. With no current world there is nothing
// to destroy them through, so only the lists are emptied.
void BattlefieldMng::ClearBattle() {
    platform::World* world = platform::World::CurrentOrNull();
    for (auto* list : {&mListSEnemySpawners, &mListSPlayerSpawners}) {
        for (const Ref<CharSpawner>& portal : *list) {
            if (world && portal.Get()) world->Destroy(portal->GetGameObject());
        }
        list->clear();
    }
}

// ---- Portal-wide orders ----------------------------------------------------------------------------

void BattlefieldMng::PlayerActiveSpawnSpd(float durationTime) {
    ForEachPortal(mListSPlayerSpawners, [durationTime](CharSpawner& p) {
        if (p.IsUnlocked()) p.ActiveSpawnBoot(1.0f, durationTime);
    });
}

void BattlefieldMng::PlayerActiceKnightSkill_1(int numOfTroops) {
    ForEachPortal(mListSPlayerSpawners,
                  [numOfTroops](CharSpawner& p) { p.IncontiniusSpawnChar(numOfTroops); });
}

// The same call as a boost, but with a fixed rate and a duration of 0.
void BattlefieldMng::EnemyReduceSpeed() {
    ForEachPortal(mListSEnemySpawners, [](CharSpawner& p) { p.ActiveSpawnBoot(ENEMY_CLOSE_RATE, 0.0f); });
}

void BattlefieldMng::EnemyActiveSpawnSpd(float rate, float time) {
    ForEachPortal(mListSEnemySpawners, [rate, time](CharSpawner& p) { p.ActiveSpawnBoot(rate, time); });
}

// Answers from fixed values without looking at the portals: only index 0 of type 0 has a position
// of its own, and every other pair gives the default vector.
platform::Vector3 BattlefieldMng::GetSpawnerPos(int index, int type) const {
    return index == 0 && type == 0 ? platform::Vector3{0.0f, 0.0f, -12.0f} : platform::Vector3{};
}

}  // namespace BattlefieldComponent
