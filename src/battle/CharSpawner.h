// A portal: timed spawning of its troop, the initial and skill bursts, spawn boosts and closing, restart,
// and on the player's side the troop menu and the lock.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/BattleConfig.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform {
class ParticleEffect;
namespace ui {
class Image;
class Slider;
}  // namespace ui
}  // namespace platform

class CharactorBehavior;
class SpawnerListener;
class TheCommanderCtrl;
class TowerCtrl;

/// Where the battlefield manager loads the portals from (templates live under the assets' "Templates").
inline constexpr const char* ENEMY_SPAWNER_TEMPLATE = "Towers/EnemySpawner";
inline constexpr const char* PLAYER_SPAWNER_TEMPLATE = "Towers/PlayerTroopSpawner";

/// The preference that keeps the troop chosen for a player portal: "PortalSave_" followed by its id.
std::string PortalSaveKey(int portalId);

/// A copy of a template at a world position, turned as the template itself is turned; null (with a
/// logged error) when the template is missing or bad.
platform::GameObject* InstantiateTemplateAt(std::string_view templatePath, platform::Vector3 position);

class CharSpawner : public platform::Component {
  public:
    static constexpr float REST_SCALE = 0.3f;          ///< the portal's scale between boosts
    static constexpr float BOOST_SCALE = 0.4f;         ///< its scale while boosted
    static constexpr float CLOSED_SCALE = 0.1f;        ///< its scale once closed
    static constexpr float BOOST_SCALE_TIME = 0.3f;    ///< seconds of the boost's swell and its return
    static constexpr float CLOSE_SCALE_TIME = 1.3f;    ///< seconds of the closing shrink
    static constexpr float FIRST_SPAWN_DELAY = 0.65f;  ///< seconds before the initial burst's first unit
    static constexpr float BURST_STEP = 0.25f;         ///< seconds between the initial burst's units
    static constexpr float SKILL_BURST_STEP = 0.06f;   ///< seconds before each unit of a skill burst
    static constexpr int PLAYER_TROOP_TYPES = 8;       ///< the player's troop ids 0..7 on the menu
    static constexpr float UNLOCKED_VFX_SCALE = 2.0f;  ///< the open portal's effect
    static constexpr float LOCKED_VFX_SCALE = 0.7f;    ///< the locked portal's effect
    static constexpr float UNLOCK_VFX_TIME = 0.7f;     ///< seconds the effect takes to open up

    platform::Ref<TheCommanderCtrl> mMyCommander;             ///< receives the spawned units
    platform::Ref<platform::GameObject> mTroopSelectionMenu;  ///< the player's troop menu
    platform::Ref<platform::GameObject> mHpBar;               ///< the hit-point bar above the ring
    platform::Ref<platform::GameObject> mLoadingBar;          ///< the spawn bar under the ring
    platform::Ref<platform::ui::Image> mCurrentTroopImg;      ///< icon of the troop being spawned
    platform::Ref<platform::GameObject> mSpdBoostImg;         ///< shown while a spawn boost runs
    platform::Ref<platform::GameObject> mVfx;                 ///< the open portal's effect
    platform::Ref<platform::GameObject> mCanvas;              ///< the portal's world-space interface
    float mTimer = 0.0f;                                      ///< seconds toward the next spawn
    battleConfig::CharSpawnerAttribute mAttribute;            ///< troop id, level and spawn interval
    platform::Ref<platform::Component> mBattle;               ///< the battlefield manager (a SpawnerListener)
    bool mIsStartSpawn = false;                               ///< timed spawning runs
    float mSpawBoot = 0.0f;  ///< spawn-speed boost: the timer runs 1 + mSpawBoot times as fast
    platform::Ref<platform::Component> mGP;  ///< the player's battle controller (a BattleBoostSource)
    platform::Ref<platform::ui::Slider> mSpawnTimerBar;  ///< progress to the next spawn, 0..1
    platform::Ref<TowerCtrl> mTower;                     ///< the portal's hit points
    int mSpawnType = 0;                                  ///< CharactorType: 0 the player's, 1 an enemy portal
    platform::Ref<platform::GameObject> mListTroopUIContent;  ///< menu entries, child i = troop id i
    platform::Ref<platform::ParticleEffect> SpdBootVFX;       ///< played when a boost starts
    platform::Ref<platform::GameObject> mTroopImg;            ///< the unlocked player portal's troop picture
    platform::Ref<platform::GameObject> mLockImg;  ///< the locked look; its second child is the lock text
    int mPortalId = 0;                             ///< number among the player's portals
    bool mIsAlive = true;                          ///< not destroyed and not closed
    bool mIsUnlocked = true;                       ///< the player may use the portal
    platform::RoutineId _GenCharRoutine = 0;       ///< the running skill burst, 0 for none
    bool _gameStarted = false;                     ///< the initial burst may spawn

    static void Describe(platform::FieldSet<CharSpawner>& f);

    // Set-up by the battlefield manager.
    void SetupAttribute(const battleConfig::CharSpawnerAttribute& attribute);
    void AsignBattlefield(SpawnerListener* battle);
    void SetUnLockStatus(bool isUnlocked, int unlockLevel);
    void SetPortalId(int portalId) { mPortalId = portalId; }
    void SetSpwanSpeed(float seconds) { mAttribute.mSpeedSpawn = seconds; }
    float GetSpawnSpd() const { return mAttribute.mSpeedSpawn; }

    // The battle.
    void SetSpawnStatus(bool active);
    void SpawnIntance(int totalTroops);
    void IncontiniusSpawnChar(int number);
    void ActiveSpawnBoot(float rate, float time);
    void ResetSpawnBoot();
    void RestartGame();

    // The player's troop menu.
    void OnPlayerTroopChange(int troopId);
    void TroopSelectedStatusChange();

    bool IsAlive() const { return mIsAlive && mIsUnlocked; }
    void SetDead() { mIsAlive = false; }
    bool IsUnlocked() const { return mIsUnlocked; }
    TheCommanderCtrl* GetCommander() const;

    /// One unit of the portal's troop; null when the troop, its level or its template is missing.
    CharactorBehavior* SpawnChar();

    /// One frame of timed spawning (the spawner system calls it in the update phase).
    void FrameUpdate(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    platform::Routine InitialBurst(int totalTroops);
    platform::Routine SkillBurst(int number);
    bool IsPlayerPortal() const { return mSpawnType == 0; }
    bool IsAtTroopCap() const;
    void ShowPlayerTroops();
    void BindMenu();
    void ShowTutorialHand();
    void ScalePortal(float scale, float seconds, bool hideWhenDone);
    void ShowBars(bool visible);
    void PaintSide();
    SpawnerListener* Battle() const;

    float mFigureHeightPerScale = 0.0f;  ///< world units of drawing per unit of scale, from the template
    platform::RoutineId mInitialBurst = 0;
    bool mRegistered = false;
    bool mMenuBound = false;
};
