// The campaign battle manager: builds a battle's portals, starts it, places the initial troops, decides
// victory and defeat, runs the end step once, and offers the portal-wide operations, restart and give-up.
#pragma once

#include <vector>

#include "battle/CharSpawnerLinks.h"
#include "catalogue/BattleConfig.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class CharSpawner;
class EnemyCommanderAI;
class GamePlay;
class TheCommanderCtrl;

namespace BattlefieldComponent {

/// One per app, kept across scene loads (a copy made by a later scene load destroys itself at creation),
/// so the menus set the level on it before the battle scene loads.
///
/// The end of a battle is decided once: the first check that finds one side down schedules the end step,
/// and every later check, portal death or boss death of that battle changes nothing until the battle is
/// restarted or a new one is built. The end step itself runs at most once per battle for the same reason.
class BattlefieldMng : public platform::Component, public SpawnerListener {
  public:
    static constexpr float END_DELAY = 3.5f;  ///< game seconds from the decision to the end step
    static constexpr float SKILL_POPUP_END_DELAY =
        0.75f;                                          ///< game seconds from the skill popup's OK to the end
    static constexpr float INITIAL_TROOP_STEP = 0.07f;  ///< game seconds before each initial troop
    static constexpr float ENEMY_CLOSE_RATE = -0.65f;   ///< the spawn boost that closes an enemy portal
    static constexpr int NEW_SKILL_BATTLE = 4;          ///< its first victory unlocks the troop-speed skill
    static constexpr int SECOND_PORTAL_BATTLE = 7;      ///< its end unlocks the player's second portal

    /// Where the battle stands.
    enum class eBattleStep { BUILT, RUNNING, ENDING, ENDED };

    battleConfig::BattleConfig* mBattleConfig = nullptr;  ///< entry being fought, shared with the catalogue
    std::vector<platform::Ref<CharSpawner>> mListSEnemySpawners;   ///< enemy portals in creation order
    std::vector<platform::Ref<CharSpawner>> mListSPlayerSpawners;  ///< i = i-th portal of the army profile
    platform::Ref<platform::GameObject> mWinBattlePoup;            ///< "New_BattleResultPopup"
    platform::Ref<platform::GameObject> mPauseBattlePoup;          ///< "BattlePausePopup"
    platform::Ref<platform::GameObject> mDefeatBattlePoup;         ///< "BattleDefeatPopup"
    bool mIsPlayerWin = false;  ///< every enemy portal is down (cleared when every player portal is)
    bool mIsBossDie = false;    ///< the boss is dead, or the battle has none
    int mCurentLevelId = 1;     ///< number of the battle to build; set before the battle scene loads
    platform::Ref<EnemyCommanderAI> mEnemyCommanderAI;  ///< the enemy strategy of the battle scene

    static void Describe(platform::FieldSet<BattlefieldMng>& f) {
        f.Field("mCurentLevelId", &BattlefieldMng::mCurentLevelId);
    }

    /// The surviving instance, or null.
    static BattlefieldMng* Instance();

    void SetLevelID(int id) { mCurentLevelId = id; }
    int GetLevelID() const override { return mCurentLevelId; }
    battleConfig::BattleConfig* GetBattleConfig() const { return mBattleConfig; }
    eBattleStep GetBattleStep() const { return mBattleStep; }

    void InitEnemySpawner();
    void InitPlayerSpawner();
    void StarBattle();
    platform::Routine SpawnInitalTroop();
    void OnSpawnerDie(CharSpawner* spawner) override;
    void OnBossDie(int bossId) override;
    void CheckWinStatus();
    void ShowNewSkillUnlock();
    void OnNewSkillPopupClosed();
    void BattleEnded();
    void DoEndBattle();
    void PauseGame();
    void ResumeGame();
    void RestartBattle();
    void PlayerGiveup();
    void ClearBattle();
    void PlayerActiveSpawnSpd(float durationTime);
    void PlayerActiceKnightSkill_1(int numOfTroops);
    void EnemyReduceSpeed() override;
    void EnemyActiveSpawnSpd(float rate, float time) override;
    platform::Vector3 GetSpawnerPos(int index, int type) const;

    void Awake() override;

  private:
    platform::GameObject* MainUI() const;
    platform::GameObject* UiChild(const char* name) const;
    void FindPopups();
    void HidePopups();
    void ShowPauseButton(bool visible);
    GamePlay* FindGamePlay() const;
    TheCommanderCtrl* FindCommander(const char* name) const;
    std::vector<platform::GameObject*> Layout(const char* side, int count) const;
    CharSpawner* BuildPortal(const char* templatePath, platform::Vector3 position, int side);
    void BuildEnemyPortals(const battleConfig::BattleConfig& config);
    void StartEnemyPortals(int battleId);
    static bool AllDown(const std::vector<platform::Ref<CharSpawner>>& portals);
    void PlayVictoryOfSide(int side) const;
    void ScheduleEnd(bool enemyDown);
    void PlaySound(int sound) const;
    void UnlockSecondPortal();
    void SpawnInitialUnit(int troopId, int level, const CharSpawner& portal);

    eBattleStep mBattleStep = eBattleStep::BUILT;
    bool mIsDuplicate = false;  ///< a later copy that is going away
};

}  // namespace BattlefieldComponent
