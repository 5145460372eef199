// The one record of the player's progress, and its save file "p.abx".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/io/JsonBox.h"
#include "profile/ArmyProfile.h"
#include "profile/Inventory.h"

namespace playerProfile {

/// One campaign battle won.
struct BattleSave {
    int mId = -1;        ///< campaign battle id
    int mNumOfStar = 0;  ///< stars of the latest victory in that battle, 1 to 3

    BattleSave() = default;
    BattleSave(int id, int numOfStar) : mId(id), mNumOfStar(numOfStar) {}
    bool operator==(const BattleSave&) const = default;
};

/// Fields are in declaration order, which is also the order of the keys in the save file.
class PlayerProfile {
  public:
    static constexpr std::string_view DATA_PATH = "p.abx";                           ///< save file name
    static constexpr std::string_view DEFAULT_PROFILE = "GameData/PlayerProfile/p";  ///< a new player's data
    static constexpr int MAX_INITIAL_TROOPS = 25;        ///< the troop screen stops raising the count here
    static constexpr int MAX_INFINITE_LEVEL = 100000;    ///< a best infinite level above this is not believed
    static constexpr int MAX_INFINITY_GEMS = 100000000;  ///< nor an infinity gem count above this

    ArmyProfile mArmy;
    Inventory mInventory;
    bool mInitialDone = false;               ///< LoadData has run (not stored)
    std::vector<BattleSave> mListWinBattle;  ///< one entry per battle ever won, in order of first victory
    int mCurrentBattleID = 1;                ///< campaign battle to fight next
    std::optional<std::vector<int>>
        mListRewardPathClaimed;           ///< reward-path items claimed; absent until the first
    int mHegistInfinitiBattle = 1;        ///< highest infinite-mode level reached
    std::vector<int> mListHerosUnlocked;  ///< commander ids unlocked, each once
    int mCurrentHero = -1;                ///< commander chosen for battle; -1 = none
    int mCurrentInitiTroopId = 0;         ///< troop id of the initial troops
    int mNextLvlCost = 300;               ///< coins of the next raise of the initial-troop count
    int mNumOfInitialTroop = 5;           ///< initial troops placed at the start of a battle
    /// Keys of the save that this version does not know (a newer version's fields), written back
    /// unchanged after the known ones so that going back and forth between versions loses nothing.
    platform::OrderedJsonBox mUnknownKeys = platform::OrderedJsonBox::EmptyObject();

    /// The profile of this run; replaced by the one read from the save file.
    static PlayerProfile& Instance();
    /// The profile a saved record describes, ready to play as if loaded from the save file (its portal list
    /// from the default profile); none when the record is not a profile.
    static std::optional<PlayerProfile> FromSavedRecord(const nlohmann::ordered_json& record);

    ArmyProfile& GetArmyProfile() { return mArmy; }
    const ArmyProfile& GetArmyProfile() const { return mArmy; }
    Inventory& GetInventoryProfile() { return mInventory; }
    const Inventory& GetInventoryProfile() const { return mInventory; }
    int GetCurrentBattleID() const { return mCurrentBattleID; }
    int GetHegistInfiniti() const { return mHegistInfinitiBattle; }
    void SetHegistInfiniti(int level) { mHegistInfinitiBattle = level; }
    int GetCurrentHero() const { return mCurrentHero; }
    void SetCurrentHero(int id) { mCurrentHero = id; }
    int GetInitTroopID() const { return mCurrentInitiTroopId; }
    void SetInitTroopID(int id) { mCurrentInitiTroopId = id; }
    int GetTotalInitTroop() const { return mNumOfInitialTroop; }
    void SetTotalInitTroop(int total) { mNumOfInitialTroop = total; }
    int GetNextLvlUpdateInitTroop() const { return mNextLvlCost; }
    void SetNextLvlInitTroop(int cost) { mNextLvlCost = cost; }

    /// Once per run: the save file (or its backup) when one decodes, else the default profile. The
    /// portal list always comes from the default profile.
    void LoadData();
    /// The profile the next LoadData would give, read without moving or changing any file; *damage
    /// says what LoadData would repair (a damaged save moved aside, the backup used), else it is empty.
    static PlayerProfile Peek(std::string* damage);
    /// Fills this profile from the default-profile resource text.
    void IniPlayerProfile(std::string_view jData);
    void InitInventoryProfile(std::string_view jData);
    void InitArmyProfile(std::string_view jData);
    void InitFormProfile(std::string_view jData);
    /// Writes Instance() (whatever profile it is called on) to "p.abx" atomically, then tells the
    /// saved-listeners. Refuses before LoadData has run, so an empty profile never replaces a save.
    bool SaveProfile();

    /// Records a campaign victory; the latest result replaces an earlier one of the same battle. A
    /// first victory moves the campaign on and reports the star total. Does not save.
    void WinBattle(int id, int star);
    BattleSave* GetBattleSaveByID(int id);
    /// Sum of the stars of every battle won: the progress measure of several features.
    int GetTotalBattleSaveStar() const;
    void UnlockHero(int id);
    bool IsHeroUnlocked(int id) const;
    void ClaimRewardPathItem(int itemid);
    bool IsRewardPathItemClaimed(int itemId) const;

    /// Called after every SaveProfile (the app root refreshes the main menu's portal widgets).
    static platform::Event<>& SavedListeners();
};

}  // namespace playerProfile
