// The player's army as progress.
#include "profile/ArmyProfile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "catalogue/ArmyConfig.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "profile/PlayerProfile.h"
#include "profile/RecordReader.h"

namespace playerProfile {
namespace {

// Brings a 64-bit sum back into int range, so callers can add and subtract without signed
// overflow: INT_MAX plus 1 comes out as INT_MAX.
int Clamp64(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Gives nothing both for text that does not parse and for valid JSON of another kind, such as an
// array, and logs either case under the name in `what`. A caller that gets a value can look up
// keys without testing the type again.
std::optional<Json> ParseObject(std::string_view text, const char* what) {
    std::optional<Json> data = platform::json::ParseChecked(text);
    if (!data || !data->is_object()) {
        platform::log::Error(std::string(what) + " is not a JSON object");
        return std::nullopt;
    }
    return data;
}

// Returns a pointer into the list, const when the list is const, or nullptr when nothing matches.
// The pointer holds only until the vector grows or is cleared, so use it before the next append.
template <class List, class Key>
auto FindFirst(List& list, Key key) -> decltype(&*list.begin()) {
    const auto it = std::find_if(list.begin(), list.end(), key);
    return it == list.end() ? nullptr : &*it;
}

// Searches from the back, so among entries sharing an id it picks the one appended last, where
// FindFirst picks the earliest.
template <class List, class Key>
auto FindLast(List& list, Key key) -> decltype(&*list.begin()) {
    const auto it = std::find_if(list.rbegin(), list.rend(), key);
    return it == list.rend() ? nullptr : &*it;
}

auto TroopId(int id) {
    return [id](const ArmyDefine& a) { return a.ArmyId == id; };
}

auto FormId(int id) {
    return [id](const FormDefine& f) { return f.FormId == id; };
}

}  // namespace

ArmyDefine* ArmyProfile::GetArmyDefineById(int id) {
    return FindFirst(mListArmies, TroopId(id));
}

const ArmyDefine* ArmyProfile::GetArmyDefineById(int id) const {
    return FindFirst(mListArmies, TroopId(id));
}

void ArmyProfile::AddCard(int troopId, int card) {
    if (ArmyDefine* army = GetArmyDefineById(troopId)) {
        // The sum is floored at zero: a troop with 3 cards that is granted -5 ends with 0.
        army->_card = std::max(0, Clamp64(static_cast<std::int64_t>(army->_card) + card));
        return;
    }
    mListArmies.emplace_back(troopId, 0, card);
}

// Does not ask whether the troop is still locked: a known troop goes up one level from wherever it
// stands, so callers test CanUnlockTroop first. A locked troop with 4 cards becomes level 1 with
// 3; with no cards it still unlocks and stays at 0.
void ArmyProfile::UnlockTroop(int id) {
    if (ArmyDefine* army = GetArmyDefineById(id)) {
        army->ArmyLevel = Clamp64(static_cast<std::int64_t>(army->ArmyLevel) + 1);
        army->_card = std::max(0, Clamp64(static_cast<std::int64_t>(army->_card) - 1));
        return;
    }
    mListArmies.emplace_back(id, 1, 0);
}

void ArmyProfile::LevelUpTroop(int troopId) {
    ArmyDefine* army = FindLast(mListArmies, TroopId(troopId));
    // The INT_MAX test has to come before level + 1 is formed below, because signed overflow is
    // undefined.
    if (!army || army->ArmyLevel == INT_MAX) return;
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    const int level = army->ArmyLevel;
    // Both lookups come before the first write, so a troop or level the catalogue lacks leaves
    // level and cards untouched.
    if (!troop || !troop->GetConfigBylevel(level + 1)) return;
    army->ArmyLevel = level + 1;
    // The price uses the level before the raise: going from 3 to 4 takes 15 cards. The count has
    // no floor here, so the caller must have checked the cards, as CanLevelUpTroop does.
    army->_card = Clamp64(static_cast<std::int64_t>(army->_card) - 5LL * level);
}

FormDefine* ArmyProfile::GetFormDefineById(int id) {
    return FindFirst(mListForm, FormId(id));
}

const FormDefine* ArmyProfile::GetFormDefineById(int id) const {
    return FindFirst(mListForm, FormId(id));
}

// Appends at level 1 without looking for an existing entry; callers make sure the formation is not
// owned yet.
void ArmyProfile::UnlockForm(int id) {
    mListForm.emplace_back(id, 1);
}

void ArmyProfile::LevelUpForm(int id) {
    FormDefine* form = FindLast(mListForm, FormId(id));
    if (!form || form->FormLevel == INT_MAX) return;
    const armyConfig::FormConfig* config = armyConfig::ArmyConfig::Instance().GetFormConfigById(id);
    // The level rises only if the catalogue has attributes for the next one, so the stored level
    // stays one that can be looked up.
    if (config && config->GetAttributeByLevel(form->FormLevel + 1)) ++form->FormLevel;
}

// Stores the given values as they are; the caller works out the new level, interval and next
// price. An unknown id changes nothing.
void ArmyProfile::UpGradePortal(int id, int level, float speed, int cost) {
    PortalDef* portal = FindFirst(mListPortal, [id](const PortalDef& p) { return p.mID == id; });
    if (!portal) return;
    portal->mLevel = level;
    portal->mSpeed = speed;
    portal->unlockCost = cost;
}

void ArmyProfile::InitArmyData(std::string_view jData) {
    const std::optional<Json> data = ParseObject(jData, "default army profile");
    if (!data) return;
    const auto portals = data->find("portals");
    // The portals come from the default profile resource whatever text is passed, so they are
    // rebuilt even if this data has no "portals" key.
    InitPortalData(portals == data->end() ? std::string() : portals->dump());
    mSelectedFormId = IntOrZero(*data, "selectedFormID");
    const auto armies = data->find("armies");
    if (armies == data->end() || !armies->is_array()) return;
    for (const Json& army : *armies) {
        // Appends to the list without clearing it, so a second call would enter each troop again.
        mListArmies.emplace_back(IntOrZero(army, "troopId"), IntOrZero(army, "troopLevel"),
                                 IntOrZero(army, "card"));
    }
}

// Keeps the formations already in the list and adds after them; a missing or non-array "Forms"
// adds nothing.
void ArmyProfile::InitFormData(std::string_view data) {
    const std::optional<Json> forms = ParseObject(data, "default formations");
    if (!forms) return;
    const auto list = forms->find("Forms");
    if (list == forms->end() || !list->is_array()) return;
    for (const Json& form : *list)
        mListForm.emplace_back(IntOrZero(form, "formId"), IntOrZero(form, "formLevel"));
}

void ArmyProfile::InitPortalData([[maybe_unused]] std::string_view dataOld) {
    // Cleared before the resource is read, so each early return below leaves the player with no
    // portals rather than with old ones.
    mListPortal.clear();
    const std::optional<std::string> text = platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE);
    if (!text) {
        platform::log::Error("default profile resource is missing: " +
                             std::string(PlayerProfile::DEFAULT_PROFILE));
        return;
    }
    const std::optional<Json> profile = ParseObject(*text, "default profile");
    if (!profile) return;
    const auto army = profile->find("ArmyProfile");
    if (army == profile->end() || !army->is_object()) return;
    const auto portals = army->find("portals");
    if (portals == army->end() || !portals->is_array()) return;
    for (const Json& p : *portals) {
        mListPortal.emplace_back(IntOrZero(p, "id"), IntOrZero(p, "level"), IntOrZero(p, "levelUnlock"),
                                 FloatOrZero(p, "speed"), IntOrZero(p, "unlockCost"));
    }
}

// Must run after InitPortalData, since it walks the default list and only overwrites entries in
// it. If `saved` holds an id twice, the first one counts.
void ArmyProfile::KeepPortalProgress(const std::vector<PortalDef>& saved) {
    for (PortalDef& portal : mListPortal) {
        const auto found = std::find_if(saved.begin(), saved.end(),
                                        [&portal](const PortalDef& p) { return p.mID == portal.mID; });
        if (found == saved.end()) continue;
        // A level below the new player's, a non-positive interval or a price of nothing is not progress.
        const bool sound = found->mLevel >= portal.mLevel && std::isfinite(found->mSpeed) &&
                           found->mSpeed > 0.0f && found->unlockCost > 0;
        // Level, interval and price are taken together or not at all: a saved level 3 with a price
        // of 0 is rejected whole, and the portal keeps its three default values.
        if (!sound) {
            platform::log::Warn("saved portal " + std::to_string(portal.mID) +
                                " is not sound; it starts anew");
            continue;
        }
        portal.mLevel = found->mLevel;
        portal.mSpeed = found->mSpeed;
        portal.unlockCost = found->unlockCost;
    }
}

}  // namespace playerProfile
