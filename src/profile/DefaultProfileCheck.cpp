// The check of the new player's profile resource.
#include "profile/DefaultProfileCheck.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "catalogue/ArmyConfig.h"
#include "catalogue/JsonFields.h"
#include "platform/io/Resources.h"
#include "profile/PlayerProfile.h"

namespace playerProfile {
namespace {

using catalogue::ElementName;
using catalogue::FieldReader;
using CatalogueJson = catalogue::Json;

/// Quantities and costs past this are a typing slip, not a design.
constexpr double MAX_AMOUNT = 1e9;
// Upper bound for "speed", which ArmyProfile keeps as the seconds between two spawns: a larger
// value means a slower portal.
constexpr double MAX_PORTAL_SPEED = 100.0;

// Builds the place named in a fault from the inside out, as "inner of outer".
std::string Within(const std::string& inner, const std::string& outer) {
    return inner + " of " + outer;
}

/// The object under the key, or nullptr with the reader failed (when required or of the wrong type).
const CatalogueJson* ObjectUnder(const CatalogueJson& parent, const char* key, bool required,
                                 FieldReader& reader) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        // An absent optional object gives nullptr without failing the reader, so callers tell the
        // two cases apart by what the reader's Problem returns.
        if (required) reader.Fail(key, "is missing");
        return nullptr;
    }
    if (!it->is_object()) {
        reader.Fail(key, "is not an object");
        return nullptr;
    }
    return &*it;
}

// Like the other element checks, returns an empty string when nothing is wrong; CheckList relies
// on that to go on to the next element.
std::string CheckItem(const CatalogueJson& item, const std::string& where) {
    FieldReader reader(item, where);
    int id = 0;
    int quantity = 0;
    reader.RequiredInt("itemId", id);
    reader.RequiredInt("quantity", quantity);
    reader.InRange("itemId", id, 0, INT_MAX);
    reader.InRange("quantity", quantity, 0, MAX_AMOUNT);
    return reader.Problem();
}

// Checks an entry in two ways: against the troop catalogue when it is loaded, else only for a
// level of 1 or more. Load the catalogue first to have unknown troops and levels found.
std::string CheckArmy(const CatalogueJson& army, const std::string& where) {
    FieldReader reader(army, where);
    int troopId = 0;
    int level = 0;
    int card = 0;
    reader.RequiredInt("troopId", troopId);
    reader.RequiredInt("troopLevel", level);
    reader.Int("card", card);
    reader.InRange("card", card, 0, MAX_AMOUNT);
    const armyConfig::ArmyConfig& troops = armyConfig::ArmyConfig::Instance();
    // Before the catalogues are loaded only the shape can be checked.
    if (!reader.Ok() || troops.nArmyConfig.empty()) {
        // Reached also when a field above has already failed; the catalogue lookups below
        // therefore work only on ids and levels that were read properly.
        reader.InRange("troopLevel", level, 1, INT_MAX);
        return reader.Problem();
    }
    const armyConfig::TroopConfig* troop = troops.GetTroopConfigById(troopId);
    if (!troop) {
        // The troop is tested before its level, because the level can be looked up only on a troop
        // that exists.
        reader.Fail("troopId", "is " + std::to_string(troopId) + ", a troop the troop catalogue lacks");
    } else if (!troop->GetConfigBylevel(level)) {
        reader.Fail("troopLevel", "is " + std::to_string(level) + ", a level troop " +
                                      std::to_string(troopId) + " does not have");
    }
    return reader.Problem();
}

/// The first fault of a portal; *open tells whether it is open from the start.
std::string CheckPortal(const CatalogueJson& portal, const std::string& where, bool* open) {
    FieldReader reader(portal, where);
    int id = 0;
    int level = 0;
    int levelUnlock = 0;
    int unlockCost = 0;
    float speed = 0.0f;
    reader.RequiredInt("id", id);
    reader.RequiredInt("level", level);
    reader.Int("levelUnlock", levelUnlock);
    reader.Int("unlockCost", unlockCost);
    reader.RequiredFloat("speed", speed);
    reader.InRange("level", level, 0, INT_MAX);
    reader.InRange("levelUnlock", levelUnlock, 0, INT_MAX);
    reader.InRange("unlockCost", unlockCost, 0, MAX_AMOUNT);
    // A portal that never fills sends no troop at all.
    if (reader.Ok() && !(speed > 0.0f))
        reader.Fail("speed", "is " + catalogue::ShortFloat(speed) + ", not above 0");
    // Adds the upper limit. Zero is already refused by the strict test above, which is written as
    // a negation so that NaN fails it too.
    reader.InRange("speed", speed, 0.0, MAX_PORTAL_SPEED);
    *open = reader.Ok() && level >= 1;
    return reader.Problem();
}

/// Runs `check` on each element of the list under the key, the first fault returned.
template <class Check>
std::string CheckList(const CatalogueJson& parent, const char* key, const std::string& where, bool required,
                      std::size_t* count, Check check) {
    // A missing or mistyped list ends the check here with whatever the reader reports, and *count
    // keeps the caller's value, which is why callers start it at 0.
    FieldReader reader(parent, where);
    const CatalogueJson* list = reader.Array(key, required);
    if (!list) return reader.Problem();
    *count = list->size();
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Elements of a list at the root have no outer place to name, so they go without the "of"
        // part.
        const std::string element = where.empty() ? ElementName(key, i) : Within(ElementName(key, i), where);
        // Stops at the first fault, so the elements after it are not looked at until it is mended.
        if (std::string problem = check((*list)[i], element); !problem.empty()) return problem;
    }
    return {};
}

// Goes from the selected formation to the troops and then the portals, returning at the first
// fault. Beyond the fields of each entry it asks for two things of the lists as a whole: at least
// one troop and at least one open portal.
std::string CheckArmyProfile(const CatalogueJson& army) {
    const std::string where = "\"ArmyProfile\"";
    FieldReader reader(army, where);
    int selectedForm = 0;
    reader.Int("selectedFormID", selectedForm);
    if (!reader.Ok()) return reader.Problem();
    std::size_t armies = 0;
    if (std::string problem = CheckList(army, "armies", where, true, &armies, CheckArmy); !problem.empty())
        return problem;
    // CheckList accepts an empty array, so the count it hands back is tested here.
    if (armies == 0) return "\"armies\" of " + where + " is empty: a new player needs a troop to fight with";
    std::size_t portals = 0;
    bool anyOpen = false;
    // CheckList passes on only fault texts, so the lambda gathers in anyOpen whether some portal
    // was open. With levels 0, 1 and 0 it ends true, because the flag is never reset.
    const auto checkPortal = [&anyOpen](const CatalogueJson& portal, const std::string& element) {
        bool open = false;
        std::string problem = CheckPortal(portal, element, &open);
        anyOpen = anyOpen || open;
        return problem;
    };
    if (std::string problem = CheckList(army, "portals", where, true, &portals, checkPortal);
        !problem.empty())
        return problem;
    // Also catches an empty "portals" list, since the lambda never ran and anyOpen is still false.
    if (!anyOpen)
        return "\"portals\" of " + where + " has no open portal (level 1 or more): no troop could enter";
    return {};
}

// Only the shape and ranges are checked; the formation id is not looked up in the catalogue,
// unlike a troop id.
std::string CheckForm(const CatalogueJson& form, const std::string& where) {
    FieldReader reader(form, where);
    int id = 0;
    int level = 0;
    reader.RequiredInt("formId", id);
    reader.Int("formLevel", level);
    reader.InRange("formId", id, 0, INT_MAX);
    reader.InRange("formLevel", level, 0, INT_MAX);
    return reader.Problem();
}

/// The first fault of a parsed profile, its parts in file order.
std::string CheckProfileRoot(const CatalogueJson& root) {
    FieldReader reader(root, "");
    std::size_t count = 0;
    // The lookup is skipped when the reader has already failed on the root, and its fault is
    // returned instead.
    const CatalogueJson* inventory = reader.Ok() ? ObjectUnder(root, "Inventory", true, reader) : nullptr;
    if (!inventory) return reader.Problem();
    if (std::string fault = CheckList(*inventory, "items", "\"Inventory\"", true, &count, CheckItem);
        !fault.empty())
        return fault;
    const CatalogueJson* army = ObjectUnder(root, "ArmyProfile", true, reader);
    if (!army) return reader.Problem();
    if (std::string fault = CheckArmyProfile(*army); !fault.empty()) return fault;
    const CatalogueJson* forms = ObjectUnder(root, "FormProfile", false, reader);
    // "FormProfile" may be absent: the reader has not failed then, and the profile passes without
    // formations. If the key holds something other than an object, the fault comes back here.
    if (!forms) return reader.Problem();
    return CheckList(*forms, "Forms", "\"FormProfile\"", true, &count, CheckForm);
}

}  // namespace

// An empty fault text stands for success all the way up, so every check must return some text when
// it fails. `problem` may be null and is left untouched on success.
bool CheckDefaultProfile(std::string_view text, std::string* problem) {
    std::string fault;
    // If parsing fails, the parser's message stays in `fault` and the content checks do not run.
    if (const std::optional<CatalogueJson> root = catalogue::ParseText(text, fault))
        fault = CheckProfileRoot(*root);
    if (fault.empty()) return true;
    if (problem) *problem = fault;
    return false;
}

bool CheckDefaultProfileResource(std::string* problem) {
    const std::string path(PlayerProfile::DEFAULT_PROFILE);
    const std::optional<std::string> text = platform::Resources::LoadText(path);
    // Set beforehand for the case that the resource cannot be loaded; when there is text,
    // CheckDefaultProfile replaces it with the actual fault.
    std::string fault = "the new player's profile is missing";
    if (text && CheckDefaultProfile(*text, &fault)) return true;
    // The path goes in front of the fault, so the message tells which resource to correct.
    if (problem) *problem = path + ": " + fault;
    return false;
}

}  // namespace playerProfile
