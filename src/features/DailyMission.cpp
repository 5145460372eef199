// Daily missions: progress, claims, daily renewal and the file "dm.abx".
#include "features/DailyMission.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "features/DailyRenewal.h"
#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "profile/RecordReader.h"
#include "services/AnalyticsMng.h"

namespace GameFeatures {
namespace {

using Json = nlohmann::ordered_json;

// Loads, advances, renews, pays out and stores the daily missions. InitMissionConfig decodes the
// save through DailyMissionConfigFromJson, falls back to the bundled list, and resets progress
// when RenewsToday says so; until it has run, mMissionConfig is empty and updates, saves and
// claims do nothing. UpdateMissionProcess and OnMissionRewardClaimed then change that one shared
// config in memory, and SaveData turns it back into JSON and writes it. Instance() also subscribes
// to coin spending, so payments made elsewhere arrive here as progress.
Json MissionToJson(const DailyMission& m) {
    Json record{{"mId", m.mId},
                {"mType", m.mType},
                {"mCurrentProcess", m.mCurrentProcess},
                {"mRequirement", m.mRequirement},
                {"mTitle", m.mTitle},
                {"mDes", m.mDes},
                {"mClaimed", m.mClaimed},
                {"mInvenItemID", m.mInvenItemID},
                {"mNumber", m.mNumber}};
    playerProfile::AppendUnknownKeys(record, *m.mUnknownKeys);
    return record;
}

DailyMission ReadMission(playerProfile::RecordReader& reader, const Json& object) {
    DailyMission m;
    reader.Int(object, "mId", m.mId);
    reader.Int(object, "mType", m.mType);
    reader.Int(object, "mRequirement", m.mRequirement, 0);
    reader.Int(object, "mCurrentProcess", m.mCurrentProcess, 0);
    // Needs the requirement already read and clamped, so this comes after both reads: a stored 12
    // of 10 becomes 10 of 10.
    m.mCurrentProcess = std::min(m.mCurrentProcess, m.mRequirement);
    reader.String(object, "mTitle", m.mTitle);
    reader.String(object, "mDes", m.mDes);
    reader.Bool(object, "mClaimed", m.mClaimed);
    reader.Int(object, "mInvenItemID", m.mInvenItemID);
    reader.Int(object, "mNumber", m.mNumber, 0);
    // Must name each key read above. A key missing from this list would count as unknown and be
    // handed to AppendUnknownKeys on the next save, beside the known one.
    m.mUnknownKeys =
        playerProfile::UnknownKeys(object, {"mId", "mType", "mCurrentProcess", "mRequirement", "mTitle",
                                            "mDes", "mClaimed", "mInvenItemID", "mNumber"});
    return m;
}

/// The mission list of a first start (or of a run whose file and backup are both unreadable).
DailyMissionConfig MissionListResource() {
    const std::optional<std::string> text = platform::Resources::LoadText(DailyMissionSystem::MISSION_LIST);
    std::string problem = "missing";
    if (text) {
        std::string error;
        const std::optional<Json> record = platform::json::ParseChecked(*text, &error);
        // Either keeps the parse error or is emptied, so that the shape check below can put its
        // own reason there.
        problem = record ? "" : error;
        if (record) {
            if (std::optional<DailyMissionConfig> config = DailyMissionConfigFromJson(*record, &problem)) {
                return *config;
            }
        }
    }
    platform::log::Error("mission list " + std::string(DailyMissionSystem::MISSION_LIST) +
                         " unusable: " + problem);
    // An empty config (no missions, day 0) instead of a failure, so InitMissionConfig ends with a
    // config in either case.
    return {};
}

/// The decoder of "dm.abx" that also keeps what reading the record noted, so that a load says it once.
platform::savefile::Decoder NotingDecoder(std::vector<std::string>& notes) {
    // Holds the caller's vector by reference, so that vector must outlive the decoder.
    return [&notes](std::string_view text) -> std::optional<Json> {
        // If the decoder runs again, on the backup for instance, only the notes of the last text
        // remain.
        notes.clear();
        const std::optional<Json> record = platform::savefile::DecodeRecord(text);
        if (!record) return std::nullopt;
        const std::optional<DailyMissionConfig> config = DailyMissionConfigFromJson(*record, nullptr, &notes);
        if (!config) return std::nullopt;
        // The record handed on is rebuilt from the checked config, with clamps applied and bad
        // missions left out, so InitMissionConfig can convert it once more without asking for
        // notes.
        return DailyMissionConfigToJson(*config);
    };
}

// Resets the day's state in memory and leaves ids, requirements and rewards as they are. The
// caller has to save.
void StartNewDay(DailyMissionConfig& config, int today) {
    for (DailyMission& m : config.mListMission) {
        m.mCurrentProcess = 0;
        m.mClaimed = false;
    }
    config.mDayOfYear = today;
}

}  // namespace

Json DailyMissionConfigToJson(const DailyMissionConfig& config) {
    Json missions = Json::array();
    for (const DailyMission& m : config.mListMission) missions.push_back(MissionToJson(m));
    Json record{{"mListMission", std::move(missions)}, {"mDayOfYear", config.mDayOfYear}};
    playerProfile::AppendUnknownKeys(record, *config.mUnknownKeys);
    return record;
}

std::optional<DailyMissionConfig> DailyMissionConfigFromJson(const Json& record, std::string* problem,
                                                             std::vector<std::string>* notes) {
    // One hand-edited or newer field costs that field alone; the rest of the day's progress still counts.
    playerProfile::RecordReader reader(playerProfile::RecordReader::WrongType::KeepsTheField);
    DailyMissionConfig config;
    if (!record.is_object()) {
        // Unlike a wrong field, a wrong top-level shape fails the whole record and ends in nullopt
        // below.
        reader.Fail("the record is not a JSON object");
    } else {
        if (const Json* missions = reader.Array(record, "mListMission", true)) {
            for (const Json& m : *missions) {
                if (reader.IsObject(m, "mListMission")) config.mListMission.push_back(ReadMission(reader, m));
            }
        }
        // Day 0 lies below the real days 1..366, so a config that still has it always differs from
        // today when RenewsToday has no stored date to go by.
        reader.Int(record, "mDayOfYear", config.mDayOfYear, 0, 366);
        config.mUnknownKeys = playerProfile::UnknownKeys(record, {"mListMission", "mDayOfYear"});
    }
    // Copied out before the failure check, so the caller gets the notes of a refused record too.
    if (notes) *notes = reader.Notes();
    if (!reader.Ok()) {
        if (problem) *problem = reader.Problem();
        return std::nullopt;
    }
    return config;
}

// Takes the same steps as NotingDecoder but drops the notes. The result is the normalised record,
// not the raw one: progress 12 of 10 in the text comes back as 10.
std::optional<Json> DecodeDailyMissionSave(std::string_view saveText) {
    const std::optional<Json> record = platform::savefile::DecodeRecord(saveText);
    if (!record) return std::nullopt;
    const std::optional<DailyMissionConfig> config = DailyMissionConfigFromJson(*record);
    if (!config) return std::nullopt;
    return DailyMissionConfigToJson(*config);
}

DailyMissionSystem& DailyMissionSystem::Instance() {
    static DailyMissionSystem instance;
    // Coins paid anywhere move the coin-use mission on, and the missions are saved at once.
    if (instance.mCoinHook == 0) {
        // Coins spent before InitMissionConfig are not counted, because both calls return at once
        // while no config is loaded.
        instance.mCoinHook = playerProfile::Inventory::CoinSpendListeners().Subscribe([](int coins) {
            instance.UpdateMissionProcess(MISSION_USE_COIN, coins);
            instance.SaveData();
        });
    }
    return instance;
}

void DailyMissionSystem::InitMissionConfig() {
    std::vector<std::string> notes;
    const platform::savefile::Loaded loaded = platform::savefile::LoadWithRecovery(
        platform::DataFolder::File(ConfigFilePath), NotingDecoder(notes));
    if (!notes.empty())
        platform::log::Warn(std::string(ConfigFilePath) + ": " + playerProfile::JoinNotes(notes));
    std::optional<DailyMissionConfig> stored;
    if (loaded.value) stored = DailyMissionConfigFromJson(*loaded.value);
    // The bundled list steps in both when nothing could be loaded and when the loaded record does
    // not convert.
    mMissionConfig = stored ? std::move(*stored) : MissionListResource();
    // Checked at start only: a run past midnight keeps yesterday's missions.
    if (RenewsToday(mMissionConfig->mDayOfYear, RENEWAL_DATE_KEY)) {
        StartNewDay(*mMissionConfig, platform::Clock::Current().UtcNow().DayOfYear());
        // Written at once because the renewal date is already recorded: without this, a later
        // start today would load the old progress and no longer renew it.
        SaveData();
    }
}

void DailyMissionSystem::UpdateMissionProcess(int type, int number) {
    if (!mMissionConfig) return;
    auto& missions = mMissionConfig->mListMission;
    const auto it = std::find_if(missions.begin(), missions.end(),
                                 [type](const DailyMission& m) { return m.mType == type; });
    if (it == missions.end()) return;
    // Added in 64 bits, since 5 + 2147483647 would overflow an int; with a requirement of 50 the
    // clamp then gives 50.
    const std::int64_t progress = static_cast<std::int64_t>(it->mCurrentProcess) + number;
    // A negative number lowers the progress, but not below 0: 3 - 5 ends at 0. The inner max keeps
    // the upper bound from dropping under the lower one, which std::clamp does not allow.
    it->mCurrentProcess =
        static_cast<int>(std::clamp<std::int64_t>(progress, 0, std::max(0, it->mRequirement)));
}

void DailyMissionSystem::SaveData() {
    if (!mMissionConfig) return;
    std::string error;
    const std::string text = platform::savefile::EncodeRecord(DailyMissionConfigToJson(*mMissionConfig));
    // A failed write is only reported. The new state stays in memory, and the next SaveData tries
    // again with it.
    if (!platform::savefile::WriteAtomic(platform::DataFolder::File(ConfigFilePath), text, &error)) {
        platform::savefile::ReportWriteFailure(platform::log::Level::Error,
                                               "daily missions not saved: " + error);
    }
}

void DailyMissionSystem::OnMissionRewardClaimed(int misionID) {
    if (mMissionConfig) {
        auto& missions = mMissionConfig->mListMission;
        const auto it = std::find_if(missions.begin(), missions.end(),
                                     [misionID](const DailyMission& m) { return m.mId == misionID; });
        // A second tap, or a mission not yet done, pays nothing.
        if (it != missions.end() && it->IsClaimable()) {
            // Marked before the reward is added, so a claim arriving during the payment finds the
            // mission taken. The iterator points into mListMission, so nothing called in this
            // block may replace or resize that list.
            it->mClaimed = true;
            AnalyticsMng::Instance().LogUserPlayDoneDailyMission(it->mInvenItemID, it->mNumber);
            playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
            profile.GetInventoryProfile().AddItem(it->mInvenItemID, it->mNumber);
            // The profile goes to disk before the missions. If the run ended between the two
            // writes, the reward would be kept; in the other order it could be lost while the
            // mission already counted as claimed.
            profile.SaveProfile();
        }
    }
    SaveData();
}

int DailyMissionSystem::GetClaimableCount() const {
    if (!mMissionConfig) return 0;
    // Counted afresh on each call: of 10/10 unclaimed, 10/10 claimed and 3/10, only the first
    // counts.
    return static_cast<int>(std::count_if(mMissionConfig->mListMission.begin(),
                                          mMissionConfig->mListMission.end(),
                                          [](const DailyMission& m) { return m.IsClaimable(); }));
}

}  // namespace GameFeatures
