// The enemy commander's strategy in a campaign battle: a wave plan of defensive formations with spawn
// boosts followed by attacks, reactions to the balance of forces and to losses, and the boss's release.
#pragma once

#include <string>
#include <vector>

#include "battle/BattleLinks.h"
#include "catalogue/BattleConfig.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class SpawnerListener;
class TheCommanderCtrl;

class EnemyCommanderAI : public platform::Component, public CommanderStrategy {
  public:
    static constexpr float BATTLES_TO_FULL_STRENGTH = 50.0f;  ///< battle number at which waves peak
    static constexpr float MIN_STRENGTH = 0.14f;              ///< share of the peak the first battles get
    static constexpr float STRONG_WIN_RATE = 0.6f;            ///< from this share of the units a wave waits
    static constexpr float WEAK_WIN_RATE = 0.33f;    ///< below this share the next wave starts at once
    static constexpr float RETRY_TIME = 2.0f;        ///< seconds before a postponed wave tries again
    static constexpr float BOSS_LEAD_TIME = 3.8f;    ///< seconds before the last wave's end the boss comes
    static constexpr int FORM_LOSSES_TO_ATTACK = 3;  ///< losses in formation past which it attacks
    static constexpr float CLOSE_RATE = -0.65f;      ///< spawn boost that closes a portal
    static inline constexpr platform::Vector3 BOSS_ENTRY{0.0f, -73.5f, 122.0f};  ///< behind the enemy portals

    platform::Ref<TheCommanderCtrl> mEnemyCommander;  ///< the enemy commander; the one beside when unset
    bool mIsBattleStart = false;
    int mCurrentWay = 0;                                 ///< index of the current wave
    std::vector<battleConfig::EnemyBattleWay> mListWay;  ///< the wave plan of the battle
    platform::Ref<platform::Component> mBattleMng;       ///< the battlefield manager (a SpawnerListener)
    std::vector<std::string> mListBossTemplate;          ///< templates of the bosses, each with its mID
    int mIsReadyToReleaseBoss = 0;   ///< 0 not yet, 1 the release is decided, 2 the boss is out
    int mBossId = -1;                ///< the battle's boss; −1 none
    int mBossLevel = -1;             ///< its level
    int mLimitWay = 1;               ///< waves this battle plays
    int mNumOfTroopInFormDie = 0;    ///< troops lost in formation since the last release
    bool mIsAlltroopDef = false;     ///< the enemy formed up in this battle
    bool mIsSpeedupSpawn = false;    ///< a wave's defensive phase is running
    int mTotalSpawner = 0;           ///< enemy portals
    int mTotalAliveSpawner = 0;      ///< enemy portals still standing
    bool mIsAllSpawnerDead = false;  ///< the waves are over and the portals closed

    EnemyCommanderAI();

    static void Describe(platform::FieldSet<EnemyCommanderAI>& f);

    /// The waves of a battle, from its number.
    static std::vector<battleConfig::EnemyBattleWay> MakeWaves(int battleId);
    /// How many waves a battle plays.
    static int WaveLimitOf(int battleId);

    void OnBattleStart(int battleId);
    void SetTotalSpawner(int total);
    void SetBossInfor(int bossId, int bossLevel);
    void OnBattleEnded();
    void OnBattelRestart();
    void SetLimitWay(int limit) { mLimitWay = limit; }
    TheCommanderCtrl* GetCommander() const;

    /// The enemy's share of the units on the field, 0..1; 0 when there are none.
    float CaculateWinRate() const;

    // The plan's timed steps.
    void InitStrategy(int battleId);
    void ApplyStrategy();
    void ActiveDefForm();
    void WayWarmupTimeEnd();
    void ReleaseBoss();

    // CommanderStrategy: what the enemy commander reports.
    void OnTroopDie() override;
    void OnTroopInformDie() override;
    void OnSpawnerDie() override;

    void Start() override;

  private:
    bool WavesAreOver() const;
    SpawnerListener* Battle();
    static int BossIdOfTemplate(const std::string& templatePath);
};
