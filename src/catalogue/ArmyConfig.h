// The troop and formation catalogue: every troop type with its 30 levels of stats, every formation with its
// bonuses.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace armyConfig {

/// A troop's stats at one level. Units copy it when they spawn.
struct TroopAttribute {
    int mUpgradeCost = 0;    ///< coins the upgrade screen asks for reaching this level
    int mCardRequired = 0;   ///< troop cards shown for this level in the upgrade screen
    int mHp = 0;             ///< hit points
    int mAtk = 0;            ///< damage per hit before the target's defence
    int mDef = 0;            ///< taken off every hit received (a hit still does at least 1)
    float mAtkSpd = 0.0f;    ///< speed multiplier of the attack animation; 1 = as authored
    float mAtkRange = 0.0f;  ///< world units; also the stopping distance; above 4 the unit fights at range
    float mMoveSpd = 0.0f;   ///< world units per second

    TroopAttribute() = default;
    TroopAttribute(int upgradeCost, int cardRequired, int hp, int atk, int def, float atkSpd, float atkRange,
                   float moveSpd);
};

/// One element of a troop file's "levelConfig", as written (attack speed not yet scaled).
struct TroopAttributeJson {
    int level = 0;
    int updateCost = 0;
    int cardRequired = 0;
    int hp = 0;
    int atk = 0;
    int def = 0;
    float atk_spd = 0.0f;
    float atk_range = 0.0f;
    float move_spd = 0.0f;
};

/// A whole troop file, key for key.
struct TroopConfigJson {
    int id = 0;
    int Type = 0;
    std::string name;
    std::string description;
    std::string spritePath;
    std::string GOPath;
    int UnlockCost = 0;
    std::vector<TroopAttributeJson> levelConfig;
};

/// Ceilings on the generated levels of one troop, from the troop file's optional "caps" object. The growth
/// curve compounds every level, so a field that grows by a factor (costs, cards) or keeps being raised
/// (attack speed, range) can pass what a battle or a price can carry; a ceiling stops it there. Absent
/// means no ceiling.
struct TroopCaps {
    std::optional<float> mAtkSpd;      ///< played attack-speed multiplier (the file's value × 1.4)
    std::optional<float> mAtkRange;    ///< world units
    std::optional<int> mUpgradeCost;   ///< coins
    std::optional<int> mCardRequired;  ///< cards

    bool operator==(const TroopCaps&) const = default;
};

/// One troop type: what the menus show and the stats of every level.
class TroopConfig {
  public:
    int mId = -1;
    int mType = 0;  ///< the file's "Type"; kept for the data, no rule reads it
    std::string mName = "Unknow Troop";
    std::string mDescription = "Empty";
    std::string mSpritePath = "null";        ///< icon; "_shadow" / "_shadow_2" variants sit beside it
    std::string mUnitTemplatePath = "null";  ///< the template a portal instantiates for this troop
    int mUnlockCost = 0;                     ///< coins
    std::map<int, TroopAttribute> mDictionaryAttribute;  ///< level → stats
    TroopCaps
        mCaps;  ///< ceilings of the generated levels 2 to 30; level 1 and authored higher levels keep theirs

    /// The stats of the level, or nullptr when the troop has no such level (above its highest).
    const TroopAttribute* GetConfigBylevel(int level) const;

    void SetupBaseInfor(int id, int type, std::string name, std::string description, std::string spritePath,
                        std::string unitTemplatePath, int unlockCost);

    /// Fills the levels from a troop file's text, then generates levels 2 to 30 from level 1. On a file
    /// that cannot be read or has no level 1 it logs one error, leaves the levels as they were and
    /// returns false.
    bool SetupDictionary(std::string_view fileText);

    /// Replaces levels 2 to 30 with the growth curve applied to level 1, each held under the troop's caps;
    /// does nothing without level 1.
    void TestGenData();

    int GetId() const { return mId; }
    const std::string& GetName() const { return mName; }
    const std::string& GetDescription() const { return mDescription; }
    const std::string& GetSpritePath() const { return mSpritePath; }
    const std::string& GetUnitTemplatePath() const { return mUnitTemplatePath; }
    int GetUnlockCost() const { return mUnlockCost; }
};

/// A formation's bonuses at one level.
struct FormAttribute {
    int mCost = 0;                ///< cash price of reaching this level
    int mAtkBonus = 0;            ///< percent of the unit's base attack
    int mDefBonus = 0;            ///< percent of the unit's base defence
    int mAtkSpdBonus = 0;         ///< percent of the unit's base attack speed
    float mAtkRangeBonus = 0.0f;  ///< world units added to the attack range

    FormAttribute() = default;
    FormAttribute(int cost, int atkBonus, int defBonus, int atkSpdBonus, float atkRangeBonus);
};

/// One formation and its levels.
class FormConfig {
  public:
    int mId = -1;
    std::string mNane = "unKnow";
    std::string mDesc;
    std::vector<FormAttribute> mListLevel;  ///< entry 0 is level 1

    /// Fills the formation from the text of one formation object; false (one error logged, nothing
    /// changed) when it cannot be read.
    bool Init(std::string_view formText);

    /// Entry level − 1, or nullptr for a level below 1 or above the number of levels.
    const FormAttribute* GetAttributeByLevel(int level) const;

    int GetId() const { return mId; }
    const std::string& GetName() const { return mNane; }
};

/// The catalogue: one per process, filled at start and read-only afterwards.
class ArmyConfig {
  public:
    static ArmyConfig& Instance();

    /// Loads the troop index and every troop file it lists, in order, appending one troop per file. On a
    /// missing or unreadable file it logs one error naming it, appends nothing and returns false.
    bool InitTroopData(std::string_view filePath);
    /// Loads the formation file, appending one formation per element; all or nothing like InitTroopData.
    bool InitFormData(std::string_view filePath);

    /// The first troop in load order with the id, or nullptr.
    const TroopConfig* GetTroopConfigById(int id) const;
    /// The first troop whose name is exactly the given one, or nullptr.
    const TroopConfig* GetTroopConfigByName(std::string_view name) const;
    /// The first formation with the id, or nullptr.
    const FormConfig* GetFormConfigById(int formId) const;

    /// Empties both lists, for a reload.
    void Clear();

    std::vector<TroopConfig> nArmyConfig;  ///< in load order
    std::vector<FormConfig> mFormConfig;   ///< in file order

    ArmyConfig(const ArmyConfig&) = delete;
    ArmyConfig& operator=(const ArmyConfig&) = delete;

  private:
    ArmyConfig() = default;
};

}  // namespace armyConfig
