// The save-file form of the player profile.
#include "profile/ProfileCodec.h"

#include <algorithm>

#include "platform/io/Base64.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/SaveFile.h"

namespace playerProfile {
namespace {

// Starting from Json::array() makes an empty list come out as [] and not as null, so ReadIntList
// finds an array again.
Json IntList(const std::vector<int>& list) {
    Json out = Json::array();
    for (int value : list) out.push_back(value);
    return out;
}

// The keys here have to match those in ReadArmy letter for letter; a key changed on one side only
// would lose that field on the next load.
Json ArmyToJson(const ArmyProfile& army) {
    Json troops = Json::array();
    for (const ArmyDefine& a : army.mListArmies) {
        troops.push_back(Json{{"ArmyId", a.ArmyId}, {"ArmyLevel", a.ArmyLevel}, {"_card", a._card}});
    }
    Json forms = Json::array();
    for (const FormDefine& f : army.mListForm)
        forms.push_back(Json{{"FormId", f.FormId}, {"FormLevel", f.FormLevel}});
    Json portals = Json::array();
    for (const PortalDef& p : army.mListPortal) {
        portals.push_back(Json{{"mID", p.mID},
                               {"mLevel", p.mLevel},
                               {"mUnlockLevel", p.mUnlockLevel},
                               {"mSpeed", p.mSpeed},
                               {"unlockCost", p.unlockCost}});
    }
    return Json{{"mListArmies", std::move(troops)},
                {"mListForm", std::move(forms)},
                {"mListPortal", std::move(portals)},
                {"mSelectedFormId", army.mSelectedFormId}};
}

Json InventoryToJson(const Inventory& inventory) {
    Json items = Json::array();
    for (const InventoryItemDef& item : inventory.mItemList) {
        // The icon path is written as a fixed "" whatever the entry holds, and ReadInventory does
        // not read it back.
        items.push_back(Json{{"mId", item.mId}, {"mNumOfItem", item.mNumOfItem}, {"mIconPath", ""}});
    }
    return Json{{"mItemList", std::move(items)}};
}

// Replaces the list only when the key holds an array; otherwise the old content stays. From [3,
// "x", 5] it keeps 3 and 5 and notes the entry left out.
void ReadIntList(RecordReader& reader, const Json& object, const char* key, std::vector<int>& out) {
    const Json* list = reader.Array(object, key);
    if (!list) return;
    out.clear();
    for (const Json& element : *list) {
        if (const std::optional<int> value = ClampedInt(element)) {
            out.push_back(*value);
        } else {
            reader.Note(std::string("an entry of \"") + key + "\" is not a number; left out");
        }
    }
}

// Entries are appended, so the army passed in must be fresh, as it is in ProfileFromJson.
void ReadArmy(RecordReader& reader, const Json& object, ArmyProfile& army) {
    if (const Json* troops = reader.Array(object, "mListArmies", true)) {
        for (const Json& t : *troops) {
            if (!reader.IsObject(t, "mListArmies")) continue;
            // The entry is added first and filled in place, so a field missing from the record
            // keeps the initial value of ArmyDefine.
            ArmyDefine& a = army.mListArmies.emplace_back();
            reader.Int(t, "ArmyId", a.ArmyId);
            reader.Int(t, "ArmyLevel", a.ArmyLevel, 0);
            reader.Int(t, "_card", a._card, 0);
        }
    }
    if (const Json* forms = reader.Array(object, "mListForm")) {
        for (const Json& f : *forms) {
            if (!reader.IsObject(f, "mListForm")) continue;
            FormDefine& form = army.mListForm.emplace_back();
            reader.Int(f, "FormId", form.FormId);
            reader.Int(f, "FormLevel", form.FormLevel, 1);
        }
    }
    // These portals are not the final list of a loaded game: RestorePortals uses them as the
    // source of the player's progress and puts it on the default list.
    if (const Json* portals = reader.Array(object, "mListPortal")) {
        for (const Json& p : *portals) {
            if (!reader.IsObject(p, "mListPortal")) continue;
            PortalDef& portal = army.mListPortal.emplace_back();
            reader.Int(p, "mID", portal.mID);
            reader.Int(p, "mLevel", portal.mLevel);
            reader.Int(p, "mUnlockLevel", portal.mUnlockLevel);
            reader.Float(p, "mSpeed", portal.mSpeed);
            reader.Int(p, "unlockCost", portal.unlockCost, 0);
        }
    }
    // Formation ids are 0 to 3; the battle picks the formation layout by this number.
    reader.Int(object, "mSelectedFormId", army.mSelectedFormId, 0, 3);
}

/// A number a player could have edited to cheat or a bug could have broken, where the rest of the save is
/// worth keeping: one of the wrong type leaves the field as it was, one out of range is clamped, each with
/// one warning.
void LenientInt(const Json& object, const char* key, int& field, int lowest, int highest) {
    const auto it = object.find(key);
    // A missing key is no fault and gives no warning; the field keeps its value.
    if (it == object.end()) return;
    const std::optional<int> value = ClampedInt(*it);
    if (!value) {
        platform::log::Warn(std::string("profile: \"") + key + "\" is not a number; kept at " +
                            std::to_string(field));
        return;
    }
    const int clamped = std::clamp(*value, lowest, highest);
    // The second test also reports a number in range that is not stored as an integer, such as
    // 7.0. A best infinite level of 250000 is caught by the first and becomes 100000.
    if (clamped != *value || !it->is_number_integer()) {
        platform::log::Warn(std::string("profile: \"") + key + "\" was " + it->dump() + "; set to " +
                            std::to_string(clamped));
    }
    field = clamped;
}

void ReadInventory(RecordReader& reader, const Json& object, Inventory& inventory) {
    const Json* items = reader.Array(object, "mItemList", true);
    if (!items) return;
    for (const Json& i : *items) {
        if (!reader.IsObject(i, "mItemList")) continue;
        InventoryItemDef& item = inventory.mItemList.emplace_back();
        // The id has to be read before the quantity, since it decides which of the two readings
        // applies.
        reader.Int(i, "mId", item.mId);
        if (item.mId == ITEM_INFINITY_GEM) {
            // Only the infinity gem has an upper limit of its own: 200000000 gems become 100000000
            // and the rest of the save is kept.
            LenientInt(i, "mNumOfItem", item.mNumOfItem, 0, PlayerProfile::MAX_INFINITY_GEMS);
        } else {
            reader.Int(i, "mNumOfItem", item.mNumOfItem, 0);
        }
    }
}

void ReadWins(RecordReader& reader, const Json& object, std::vector<BattleSave>& wins) {
    const Json* list = reader.Array(object, "mListWinBattle");
    if (!list) return;
    for (const Json& w : *list) {
        if (!reader.IsObject(w, "mListWinBattle")) continue;
        // Read into a local first, because the id must be known before deciding whether the win
        // joins the list.
        BattleSave win;
        reader.Int(w, "mId", win.mId);
        reader.Int(w, "mNumOfStar", win.mNumOfStar, 0, 3);
        // Of several entries for one battle the first stays. GetTotalBattleSaveStar adds up the
        // whole list, so battle 4 listed twice with 3 stars would count 6 instead of 3.
        const bool seen =
            std::any_of(wins.begin(), wins.end(), [&](const BattleSave& b) { return b.mId == win.mId; });
        if (!seen) wins.push_back(win);
    }
}

// Keeps the order of first appearance, which sorting would lose: 2, 1, 2 becomes 2, 1. The search
// is quadratic, which suits a short list.
void KeepFirstOfEach(std::vector<int>& list) {
    std::vector<int> unique;
    for (int value : list) {
        if (std::find(unique.begin(), unique.end(), value) == unique.end()) unique.push_back(value);
    }
    list = std::move(unique);
}

// Returns a part of the given text without copying, so the result is valid only as long as that
// text.
std::string_view TrimmedAscii(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

/// The top-level keys this version reads; any other is a newer version's and is kept as it is.
Json ProfileUnknownKeys(const Json& record) {
    // This list must name each key that ProfileToJson writes. A known key left out here would be
    // taken for an unknown one and handed to AppendUnknownKeys as well. A new field therefore
    // needs a change in ProfileToJson, ProfileFromJson and here.
    return UnknownKeys(record,
                       {"mArmy", "mInventory", "mListWinBattle", "mCurrentBattleID", "mListRewardPathClaimed",
                        "mHegistInfinitiBattle", "mListHerosUnlocked", "mCurrentHero", "mCurrentInitiTroopId",
                        "mNextLvlCost", "mNumOfInitialTroop"});
}

}  // namespace

Json ProfileToJson(const PlayerProfile& profile) {
    Json wins = Json::array();
    for (const BattleSave& w : profile.mListWinBattle)
        wins.push_back(Json{{"mId", w.mId}, {"mNumOfStar", w.mNumOfStar}});
    // The order of the entries is the order of the keys in the file. mInitialDone is left out
    // because it describes the run and not the player. An absent reward-path list is written as
    // [], so after a reload it is present but empty.
    Json record{
        {"mArmy", ArmyToJson(profile.mArmy)},
        {"mInventory", InventoryToJson(profile.mInventory)},
        {"mListWinBattle", std::move(wins)},
        {"mCurrentBattleID", profile.mCurrentBattleID},
        {"mListRewardPathClaimed", IntList(profile.mListRewardPathClaimed.value_or(std::vector<int>{}))},
        {"mHegistInfinitiBattle", profile.mHegistInfinitiBattle},
        {"mListHerosUnlocked", IntList(profile.mListHerosUnlocked)},
        {"mCurrentHero", profile.mCurrentHero},
        {"mCurrentInitiTroopId", profile.mCurrentInitiTroopId},
        {"mNextLvlCost", profile.mNextLvlCost},
        {"mNumOfInitialTroop", profile.mNumOfInitialTroop}};
    // Has to come after the known keys are in place, so that the unknown ones end up behind them.
    AppendUnknownKeys(record, *profile.mUnknownKeys);
    return record;
}

// Reads each part into a fresh profile and decides at the end whether the record counts. *problem
// is written only on failure, while *notes is replaced in both cases; either pointer may be null.
std::optional<PlayerProfile> ProfileFromJson(const Json& record, std::string* problem,
                                             std::vector<std::string>* notes) {
    // A newer or hand-edited save may have one field of another type; the rest of the profile still counts.
    RecordReader reader(RecordReader::WrongType::KeepsTheField);
    // The member initialisers act as defaults for fields the record lacks: without
    // "mCurrentBattleID" the campaign starts at battle 1.
    PlayerProfile profile;
    if (!record.is_object()) {
        // There is no return here, so that this failure leaves through the same code below that
        // hands out the notes and the problem.
        reader.Fail("the record is not a JSON object");
    } else {
        if (const Json* army = reader.Object(record, "mArmy", true)) ReadArmy(reader, *army, profile.mArmy);
        if (const Json* inventory = reader.Object(record, "mInventory", true)) {
            ReadInventory(reader, *inventory, profile.mInventory);
        }
        ReadWins(reader, record, profile.mListWinBattle);
        reader.Int(record, "mCurrentBattleID", profile.mCurrentBattleID, 1);
        // The key is tested first to keep an absent list apart from an empty one. The list must
        // exist before ReadIntList gets a reference to it.
        if (record.contains("mListRewardPathClaimed")) {
            profile.mListRewardPathClaimed.emplace();
            ReadIntList(reader, record, "mListRewardPathClaimed", *profile.mListRewardPathClaimed);
        }
        // LenientInt writes its warnings straight to the log, so a change to this field does not
        // appear in *notes.
        LenientInt(record, "mHegistInfinitiBattle", profile.mHegistInfinitiBattle, 1,
                   PlayerProfile::MAX_INFINITE_LEVEL);
        ReadIntList(reader, record, "mListHerosUnlocked", profile.mListHerosUnlocked);
        // UnlockHero never adds an id twice; this restores the same rule for a list read from a
        // file.
        KeepFirstOfEach(profile.mListHerosUnlocked);
        reader.Int(record, "mCurrentHero", profile.mCurrentHero, -1);
        reader.Int(record, "mCurrentInitiTroopId", profile.mCurrentInitiTroopId);
        reader.Int(record, "mNextLvlCost", profile.mNextLvlCost, 0);
        reader.Int(record, "mNumOfInitialTroop", profile.mNumOfInitialTroop, 0,
                   PlayerProfile::MAX_INITIAL_TROOPS);
        // Kept in the profile so that ProfileToJson can write these keys back with the next save.
        profile.mUnknownKeys = ProfileUnknownKeys(record);
    }
    // Copied before the failure check, so the caller also gets the notes of a record that is
    // refused.
    if (notes) *notes = reader.Notes();
    if (!reader.Ok()) {
        if (problem) *problem = reader.Problem();
        return std::nullopt;
    }
    return profile;
}

std::string EncodeProfileSave(const PlayerProfile& profile) {
    return platform::savefile::EncodeRecord(ProfileToJson(profile));
}

// Goes through PlayerProfile and back, so the result holds the fields as a load would take them,
// not as they were stored. Unknown keys survive the trip in mUnknownKeys.
std::optional<Json> DecodeProfileSave(std::string_view saveText) {
    const std::optional<Json> record = platform::savefile::DecodeRecord(saveText);
    if (!record) return std::nullopt;
    const std::optional<PlayerProfile> profile = ProfileFromJson(*record);
    if (!profile) return std::nullopt;
    return ProfileToJson(*profile);
}

// Accepts both the Base64 form of a save and plain JSON, with white space around either. *problem
// is set at the step that fails and stays untouched on success.
std::optional<PlayerProfile> DecodeProfileText(std::string_view text, std::string* problem) {
    const std::string_view trimmed = TrimmedAscii(text);
    if (trimmed.empty()) {
        if (problem) *problem = "the file is empty";
        return std::nullopt;
    }
    // An own copy is needed because the text to parse is either the input itself or the decoded
    // bytes that replace it below.
    std::string json(trimmed);
    // The first character settles the form: '{' does not occur in the Base64 alphabet, and a
    // record must be a JSON object, which starts with it.
    if (trimmed.front() != '{') {
        std::optional<std::string> decoded = platform::base64::Decode(trimmed);
        if (!decoded) {
            if (problem) *problem = "neither a save text (Base64) nor JSON";
            return std::nullopt;
        }
        json = std::move(*decoded);
    }
    std::string error;
    const std::optional<Json> record = platform::json::ParseChecked(json, &error);
    if (!record) {
        if (problem) *problem = "not JSON: " + error;
        return std::nullopt;
    }
    std::string shape;
    // The profile comes back with the portals as stored and mInitialDone false; FromSavedRecord is
    // the one that makes a record ready to play.
    std::optional<PlayerProfile> profile = ProfileFromJson(*record, &shape);
    if (!profile && problem) *problem = "not a profile: " + shape;
    return profile;
}

}  // namespace playerProfile
