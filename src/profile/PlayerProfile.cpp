// The one record of the player's progress, and its save file "p.abx".
#include "profile/PlayerProfile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "profile/ProfileCodec.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"
#include "services/ServiceSettings.h"
#include "services/SocialManager.h"

namespace playerProfile {
namespace {

/// First victories from this battle on count as reaching the end of the campaign.
constexpr int MAX_LVL_BATTLE = 120;
/// The star total from which the star achievement is reported.
constexpr int ACHIEVEMENT_STARS = 10;

/// The default-profile sub-node under the key, written back to text; none when it is absent.
std::optional<std::string> SubNodeText(const Json& data, const char* key) {
    const auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    // The node goes back to text because the Init methods parse text themselves. A key holding
    // null gives "null", which InitInventory then rejects as not being an object.
    return it->dump();
}

/// The decoder of "p.abx" that also keeps what reading the record noted (fields kept or clamped), so
/// that a load can say it in one line.
platform::savefile::Decoder NotingDecoder(std::vector<std::string>& notes) {
    // The lambda holds the caller's vector by reference, so notes must outlive the decoder.
    return [&notes](std::string_view text) -> std::optional<Json> {
        // The decoder can run on the save and then on its backup; clearing first leaves only the
        // notes of the text read last.
        notes.clear();
        const std::optional<Json> record = platform::savefile::DecodeRecord(text);
        if (!record) return std::nullopt;
        const std::optional<PlayerProfile> profile = ProfileFromJson(*record, nullptr, &notes);
        if (!profile) return std::nullopt;
        // The record is written anew from the profile just read, so the later ProfileFromJson call
        // meets values already put in range and LenientInt does not warn a second time.
        return ProfileToJson(*profile);
    };
}

/// The portals of a loaded save: the default list (its portal ids and unlock battles are the game's data)
/// with the levels, intervals and prices the player paid for kept.
void RestorePortals(ArmyProfile& army) {
    // The saved portals are copied before InitPortalData works on the same list; otherwise the
    // player's progress would be gone when KeepPortalProgress needs it.
    const std::vector<PortalDef> saved = army.mListPortal;
    army.InitPortalData("");
    army.KeepPortalProgress(saved);
}

}  // namespace

PlayerProfile& PlayerProfile::Instance() {
    static PlayerProfile instance;
    return instance;
}

std::optional<PlayerProfile> PlayerProfile::FromSavedRecord(const nlohmann::ordered_json& record) {
    std::optional<PlayerProfile> profile = ProfileFromJson(record);
    if (!profile) return std::nullopt;
    // ProfileFromJson leaves this flag false. LoadData moves the result over Instance(), and
    // without the flag SaveProfile would refuse to write and LoadData would run again.
    profile->mInitialDone = true;
    RestorePortals(profile->mArmy);
    return profile;
}

void PlayerProfile::LoadData() {
    if (mInitialDone) return;
    // Set before anything is read, so a load that ends with no save and no default resource also
    // counts as done and is not tried again.
    mInitialDone = true;
    std::vector<std::string> notes;
    const platform::savefile::Loaded loaded =
        platform::savefile::LoadWithRecovery(platform::DataFolder::File(DATA_PATH), NotingDecoder(notes));
    if (!notes.empty()) platform::log::Warn(std::string(DATA_PATH) + ": " + JoinNotes(notes));
    std::optional<PlayerProfile> stored;
    if (loaded.value) stored = FromSavedRecord(*loaded.value);
    if (stored) {
        // This replaces every field of the shared profile, so pointers into its lists taken before
        // the load must not be used afterwards.
        Instance() = std::move(*stored);
        return;
    }
    // First run, or no readable save nor backup: a new player's profile. Nothing is written until the
    // first SaveProfile, so a damaged file stays where the recovery moved it.
    const std::optional<std::string> text = platform::Resources::LoadText(DEFAULT_PROFILE);
    if (!text) {
        platform::log::Error("default profile resource is missing: " + std::string(DEFAULT_PROFILE));
        return;
    }
    // Fields that the default text does not fill keep their member initialisers, such as 300 for
    // mNextLvlCost and 5 for mNumOfInitialTroop.
    IniPlayerProfile(*text);
}

// Follows the same path as LoadData but builds a separate object and leaves Instance() alone. The
// result keeps mInitialDone false, as it goes through ProfileFromJson and not FromSavedRecord.
PlayerProfile PlayerProfile::Peek(std::string* damage) {
    std::vector<std::string> notes;
    std::string repaired;
    const platform::savefile::Loaded loaded = platform::savefile::ReadWithoutRepair(
        platform::DataFolder::File(DATA_PATH), NotingDecoder(notes), &repaired);
    // The assignment also clears what the caller's string held before. A repair and notes are
    // joined with "; ", and notes alone get no separator.
    if (damage) {
        *damage = repaired;
        if (!notes.empty())
            *damage += (damage->empty() ? "" : "; ") + std::string(DATA_PATH) + ": " + JoinNotes(notes);
    }
    PlayerProfile peeked;
    if (loaded.value) {
        if (std::optional<PlayerProfile> stored = ProfileFromJson(*loaded.value)) {
            peeked = std::move(*stored);
            RestorePortals(peeked.mArmy);
            return peeked;
        }
    }
    if (const std::optional<std::string> text = platform::Resources::LoadText(DEFAULT_PROFILE)) {
        peeked.IniPlayerProfile(*text);
    }
    return peeked;
}

void PlayerProfile::IniPlayerProfile(std::string_view jData) {
    const std::optional<Json> data = platform::json::ParseChecked(jData);
    if (!data || !data->is_object()) {
        platform::log::Error("default profile is not a JSON object");
        return;
    }
    const std::optional<std::string> inventory = SubNodeText(*data, "Inventory");
    const std::optional<std::string> army = SubNodeText(*data, "ArmyProfile");
    const std::optional<std::string> forms = SubNodeText(*data, "FormProfile");
    if (inventory) InitInventoryProfile(*inventory);
    // Forms are read only when the army node is present; a text with "FormProfile" alone leaves
    // the formations as they were.
    if (army) {
        InitArmyProfile(*army);
        if (forms) InitFormProfile(*forms);
    }
}

// InitInventory appends, so a second call on the same profile would list the items twice.
void PlayerProfile::InitInventoryProfile(std::string_view jData) {
    mInventory.InitInventory(jData);
}

void PlayerProfile::InitArmyProfile(std::string_view jData) {
    mArmy.InitArmyData(jData);
}

void PlayerProfile::InitFormProfile(std::string_view jData) {
    mArmy.InitFormData(jData);
}

bool PlayerProfile::SaveProfile() {
    const PlayerProfile& profile = Instance();
    // The flag is tested on Instance(), not on the object the method is called on, because
    // Instance() is what gets written.
    if (!profile.mInitialDone) {
        platform::log::Warn(
            "profile not saved: it was never loaded, and would replace the save with an empty one");
        return false;
    }
    std::string error;
    const bool written = platform::savefile::WriteAtomic(platform::DataFolder::File(DATA_PATH),
                                                         EncodeProfileSave(profile), &error);
    if (!written)
        platform::savefile::ReportWriteFailure(platform::log::Level::Error, "profile not saved: " + error);
    // Listeners are told after a failed write too and get no result; only the return value tells
    // the caller. The early refusal above does not reach them.
    SavedListeners().Invoke();
    return written;
}

void PlayerProfile::WinBattle(int id, int star) {
    // A repeated victory changes only the stars: the campaign position stays, and nothing is sent
    // to the leaderboard, achievements or analytics.
    if (BattleSave* save = GetBattleSaveByID(id)) {
        save->mNumOfStar = star;
        return;
    }
    mListWinBattle.emplace_back(id, star);
    // The next battle follows from the id won, not from the former position: a first win of battle
    // 7 sets 8. INT_MAX stays as it is because adding 1 would overflow.
    mCurrentBattleID = id == INT_MAX ? id : id + 1;
    namespace events = GameFeatures::analyticsEvent;
    namespace settings = GameFeatures::settings;
    GameFeatures::AnalyticsMng& analytics = GameFeatures::AnalyticsMng::Instance();
    if (id >= MAX_LVL_BATTLE) analytics.LogEvent(events::MAX_LVL, events::PARAM_LVL100, 1);
    // Summed after the new entry is added, so the reported total includes this victory.
    const int total = GetTotalBattleSaveStar();
    GameFeatures::SocialManager::AddScoreToLeaderBoard(std::string(settings::LEADERBOARD_STARS_ID), total);
    // No flag remembers the report, so each first victory with a total of 10 or more sends the
    // unlock again.
    if (total >= ACHIEVEMENT_STARS) {
        GameFeatures::SocialManager::UnlockAchievenment(std::string(settings::ACHIEVEMENT_TEN_STARS_ID));
    }
    analytics.LogLvlUnlockEvent(id);
}

// The pointer leads into mListWinBattle and may dangle once WinBattle adds another entry.
BattleSave* PlayerProfile::GetBattleSaveByID(int id) {
    const auto it = std::find_if(mListWinBattle.begin(), mListWinBattle.end(),
                                 [id](const BattleSave& b) { return b.mId == id; });
    return it == mListWinBattle.end() ? nullptr : &*it;
}

// Adding in 64 bits keeps large star values from overflowing on the way; the result is clamped to
// int at the end.
int PlayerProfile::GetTotalBattleSaveStar() const {
    std::int64_t total = 0;
    for (const BattleSave& b : mListWinBattle) total += b.mNumOfStar;
    return static_cast<int>(std::clamp<std::int64_t>(total, INT_MIN, INT_MAX));
}

void PlayerProfile::UnlockHero(int id) {
    if (!IsHeroUnlocked(id)) mListHerosUnlocked.push_back(id);
}

bool PlayerProfile::IsHeroUnlocked(int id) const {
    return std::find(mListHerosUnlocked.begin(), mListHerosUnlocked.end(), id) != mListHerosUnlocked.end();
}

void PlayerProfile::ClaimRewardPathItem(int itemid) {
    // The list is made at the first claim. Unlike UnlockHero, this does not look for the id first,
    // so claiming twice stores it twice.
    if (!mListRewardPathClaimed) mListRewardPathClaimed.emplace();
    mListRewardPathClaimed->push_back(itemid);
}

bool PlayerProfile::IsRewardPathItemClaimed(int itemId) const {
    // An absent list and an empty one give the same answer.
    if (!mListRewardPathClaimed) return false;
    return std::find(mListRewardPathClaimed->begin(), mListRewardPathClaimed->end(), itemId) !=
           mListRewardPathClaimed->end();
}

platform::Event<>& PlayerProfile::SavedListeners() {
    static platform::Event<> listeners;
    return listeners;
}

}  // namespace playerProfile
