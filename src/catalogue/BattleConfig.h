// The battle catalogue: the enemy portals, boss and victory reward of every campaign battle.
#pragma once

#include <map>
#include <string_view>
#include <vector>

namespace battleConfig {

/// What a victory pays.
struct RewardConfig {
    std::map<int, int> mRewards;  ///< item id (eITEM_ID) → amount; coins are paid more (BattleRewardAmount)
    int mChestType = 0;           ///< −1 none, 0 ordinary, 1 every fifth battle; set by the battle's end
};

/// What one portal spawns.
struct CharSpawnerAttribute {
    int CHAR_ID = 0;           ///< troop id
    int CHAR_LEVEL = 1;        ///< troop level; the unit gets the catalogue stats of that level
    float mSpeedSpawn = 3.0f;  ///< seconds between two spawns

    CharSpawnerAttribute() = default;
    CharSpawnerAttribute(int charId, int charLevel, float speedSpawn);
};

/// One campaign battle.
class BattleConfig {
  public:
    RewardConfig mReward;
    std::vector<CharSpawnerAttribute> mListSpawner;  ///< one per enemy portal, in portal-position order
    int mBossId = -1;                                ///< −1: no boss
    int mBossLevel = -1;
    int mId = -1;  ///< the battle number

    /// Fills the battle from the text of one battle object; false (one error logged, nothing changed)
    /// when it cannot be read.
    bool InitBattleConfig(std::string_view battleText);

    RewardConfig& GetReward() { return mReward; }
    const RewardConfig& GetReward() const { return mReward; }
    const std::vector<CharSpawnerAttribute>& GetListSpawner() const { return mListSpawner; }
    int GetId() const { return mId; }
};

/// One wave of the enemy strategy; built by the strategy, never read from a file.
struct EnemyBattleWay {
    float mWaitTime = 0.0f;      ///< seconds before the wave's defensive phase
    float mBootSpawnSpd = 0.0f;  ///< spawn-speed boost of the enemy portals during the wave
    int mFormId = -1;            ///< formation taken for the wave; −1 none
    float mDefTime = 0.0f;       ///< seconds the defensive phase lasts

    EnemyBattleWay() = default;
    EnemyBattleWay(float waitTime, float bootSpawnSpd, int formId, float defTime)
        : mWaitTime(waitTime), mBootSpawnSpd(bootSpawnSpd), mFormId(formId), mDefTime(defTime) {}
};

/// The catalogue: one per process, loaded once at start.
class BattleConfigMng {
  public:
    static BattleConfigMng& Instance();

    /// Loads the battle file once: after a success later calls add nothing and return true. On a missing
    /// or unreadable file it logs one error naming it, adds nothing, returns false and may be tried again.
    bool InitBattleConfig(std::string_view filePath);

    /// The first battle with the number, or nullptr. Writable because the battle's end records the
    /// chest kind in its reward.
    BattleConfig* GetBattleById(int id);
    const BattleConfig* GetBattleById(int id) const;
    const std::vector<BattleConfig>& GetListBattle() const { return mListBattleConfig; }

    /// Empties the list and allows a new load.
    void Clear();

    std::vector<BattleConfig> mListBattleConfig;  ///< in file order
    bool mInitDone = false;

    BattleConfigMng(const BattleConfigMng&) = delete;
    BattleConfigMng& operator=(const BattleConfigMng&) = delete;

  private:
    BattleConfigMng() = default;
};

}  // namespace battleConfig
