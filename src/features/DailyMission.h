// Daily missions: the fixed list, each mission's progress and claim, renewed on a new UTC day; file "dm.abx".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/io/JsonBox.h"

namespace GameFeatures {

enum eDailyMissionType : int {
    MISSION_KILL_ENEMY = 0,       ///< +1 per enemy troop that dies
    MISSION_BATTLE = 1,           ///< +1 per campaign battle opened or moved on to
    MISSION_KILL_BOSS = 2,        ///< +1 per boss killed
    MISSION_USE_COIN = 3,         ///< + coins spent
    MISSION_USE_SKILL = 4,        ///< +1 per battle skill used
    MISSION_INFINITY_BATTLE = 5,  ///< +1 per infinite battle ended
};

struct DailyMission {
    int mId = -1;             ///< mission id, the claim key
    int mType = 0;            ///< eDailyMissionType
    int mCurrentProcess = 0;  ///< progress, kept within 0..mRequirement
    int mRequirement = 0;     ///< progress needed
    std::string mTitle = "Title";
    std::string mDes = "Null";
    bool mClaimed = false;  ///< reward taken today
    int mInvenItemID = 0;   ///< reward item (eITEM_ID)
    int mNumber = 1;        ///< reward quantity
    /// Keys of the saved mission this version does not know (a newer version's), written back after
    /// the known ones.
    platform::OrderedJsonBox mUnknownKeys = platform::OrderedJsonBox::EmptyObject();

    bool IsInProgress() const { return mCurrentProcess < mRequirement; }
    bool IsClaimable() const { return !IsInProgress() && !mClaimed; }
    bool IsDone() const { return !IsInProgress() && mClaimed; }
    bool operator==(const DailyMission&) const = default;
};

struct DailyMissionConfig {
    std::vector<DailyMission> mListMission;  ///< in file order
    int mDayOfYear = 0;                      ///< UTC day of the year (1..366) of the last renewal
    /// Top-level keys of the save this version does not know, written back after the known ones.
    platform::OrderedJsonBox mUnknownKeys = platform::OrderedJsonBox::EmptyObject();

    bool operator==(const DailyMissionConfig&) const = default;
};

class DailyMissionSystem {
  public:
    static constexpr std::string_view ConfigFilePath = "dm.abx";     ///< save file name
    static constexpr std::string_view MISSION_LIST = "GameData/dm";  ///< the missions of a first start
    /// Preference: the UTC date of the last renewal (the day number alone cannot tell a year apart).
    static constexpr std::string_view RENEWAL_DATE_KEY = "DailyMissionRenewedOn";

    static DailyMissionSystem& Instance();

    /// Once per run, after the profile: the save file (or its backup), else the mission list; on a new
    /// UTC day (RenewsToday) all progress and claims are reset and the file is written.
    void InitMissionConfig();
    /// Moves the first mission of the type on by `number`, kept within 0..requirement. Does not save.
    void UpdateMissionProcess(int type, int number);
    /// Writes "dm.abx" atomically. Does nothing before InitMissionConfig, so a run that never loaded
    /// the missions cannot replace the player's file with an empty list.
    void SaveData();
    /// Pays a claimable mission's reward, saves the profile, then the missions. A mission in progress or
    /// already claimed pays nothing (the missions are still saved).
    void OnMissionRewardClaimed(int misionID);
    /// The loaded missions; nullptr before InitMissionConfig.
    const DailyMissionConfig* GetConfig() const { return mMissionConfig ? &*mMissionConfig : nullptr; }
    /// Missions whose reward waits to be claimed (the side menu's badge).
    int GetClaimableCount() const;

    std::optional<DailyMissionConfig> mMissionConfig;  ///< none until InitMissionConfig has run
    /// The subscription to the inventory's coin spending; 0 until Instance() makes it, and again after a
    /// reset, so that the next Instance() subscribes anew.
    platform::Event<int>::Id mCoinHook = 0;
};

/// The record as stored: keys in declaration order.
nlohmann::ordered_json DailyMissionConfigToJson(const DailyMissionConfig& config);
/// The config a decoded record describes: "mListMission" is required, missing keys keep their
/// constructor values, and so does a key of the wrong type (a mission that is not an object is left
/// out); numbers are clamped (requirement and reward never negative, progress within 0..requirement, day
/// within 0..366). Each kept, left-out or clamped field adds a line to *notes. Unknown keys, of the
/// record and of each mission, are kept.
std::optional<DailyMissionConfig> DailyMissionConfigFromJson(const nlohmann::ordered_json& record,
                                                             std::string* problem = nullptr,
                                                             std::vector<std::string>* notes = nullptr);
/// The decoder "dm.abx" is loaded with: Base64, JSON, then the shape check.
std::optional<nlohmann::ordered_json> DecodeDailyMissionSave(std::string_view saveText);

}  // namespace GameFeatures
