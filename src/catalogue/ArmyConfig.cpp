// The troop and formation catalogue: loading, the level growth curve and the lookups.
#include "catalogue/ArmyConfig.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "catalogue/JsonFields.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace armyConfig {
namespace {

using catalogue::ElementName;
using catalogue::FieldReader;
using catalogue::Json;

/// Growth factors by table index (level ÷ 3). 1.15 twice and no 1.16 is the authored curve.
constexpr float TABLE_A[] = {1.10f, 1.11f, 1.12f, 1.13f, 1.14f, 1.15f, 1.15f, 1.17f, 1.18f, 1.19f, 1.20f};
// Levels 2 to 30 use entries 0 to 10.
constexpr float TABLE_B[] = {1.05f, 1.05f, 1.06f, 1.07f, 1.08f, 1.08f, 1.08f,
                             1.08f, 1.08f, 1.08f, 1.08f, 1.08f, 1.08f};
// Level 30 gives table index 10, the last entry of TABLE_A. Raising this above 32 needs longer
// tables, because FactorOf does not check its index. Levels above it are not generated and must be
// authored.
constexpr int MAX_GENERATED_LEVEL = 30;
constexpr float ATK_SPD_SCALE = 1.4f;  ///< file attack speeds are authored 1.4 times slower than played

// Which factor a stat is multiplied by at each level; attack, defence and hit points choose
// separately. Flat110 is the same 1.1 at every level.
enum class Curve { A, B, Flat110 };

/// How one troop kind grows from a level to the next.
struct GrowthRule {
    // The rules below fill these fields by position, so a new or moved field means editing each of
    // them.
    Curve atk;
    Curve def;
    Curve hp;
    float atkSpdFactor;  ///< multiplies, then atkSpdStep is added
    float atkSpdStep;
    float rangeStep;  ///< world units per level
    float moveStep;   ///< world units per second per level
    // Applied to the previous level's truncated cost, so it compounds: 100 at 1.25 gives 125, 156,
    // 195. A cost of 0 stays 0.
    float costFactor;
    float cardFactor;  ///< 0: the kind never asks for cards past level 1
};

constexpr GrowthRule RULE_SPEARMAN{Curve::B, Curve::B, Curve::B, 1.0f, 0.0f, 0.0f, 0.0f, 1.25f, 1.3f};
// Attack speed is multiplied by 1.14 on each of 29 steps, which makes it over 44 times the level 1
// value at level 30 unless the troop's caps stop it. Range grows by 0.5 a level, 14.5 in total.
constexpr GrowthRule RULE_ARCHER{Curve::A, Curve::Flat110, Curve::B, 1.14f, 0.0f, 0.5f, 0.0f, 1.25f, 1.5f};
constexpr GrowthRule RULE_SWORDSMAN{Curve::B, Curve::A, Curve::A, 1.0f, 0.0f, 0.0f, 0.0f, 1.25f, 1.8f};
constexpr GrowthRule RULE_HORSEMAN{Curve::A, Curve::B, Curve::A, 1.0f, 0.0f, 0.0f, 0.0f, 1.25f, 1.95f};
constexpr GrowthRule RULE_MAGE{Curve::B, Curve::B, Curve::B, 1.0f, 0.1f, 0.6f, 0.0f, 1.25f, 1.8f};
// The orc tank's attack speed creeps up slowly so that its shell clip stays near the authored speed.
constexpr GrowthRule RULE_ORC_TANK{Curve::B, Curve::B, Curve::B, 1.0f, 0.05f, 0.4f, 0.0f, 1.25f, 0.0f};
// The only rule that raises move speed: 0.1 a level adds 2.9 by level 30. The caps have no ceiling
// for move speed.
constexpr GrowthRule RULE_BEHEMOTH{Curve::B, Curve::A, Curve::A, 1.0f, 0.04f, 0.0f, 0.1f, 2.1f, 0.0f};
constexpr GrowthRule RULE_DEFAULT{Curve::B, Curve::B, Curve::B, 1.0f, 0.08f, 0.1f, 0.0f, 1.2f, 1.9f};

// The growth rule is fixed here by troop id, not read from the troop file. An id without a case,
// such as 5, grows by RULE_DEFAULT, so a new troop of a known kind needs its id added to that
// kind's cases.
const GrowthRule& RuleOf(int troopId) {
    switch (troopId) {
        case 0:
        case 100:
        case 200:
        case 300:
        case 301:
            return RULE_SPEARMAN;
        case 1:
        case 101:
        case 201:
            return RULE_ARCHER;
        case 2:
        case 102:
        case 202:
            return RULE_SWORDSMAN;
        case 3:
        case 103:
        case 203:
        case 302:
            return RULE_HORSEMAN;
        case 4:
        case 104:
            return RULE_MAGE;
        case 105:
            return RULE_ORC_TANK;
        case 303:
            return RULE_BEHEMOTH;
        default:
            return RULE_DEFAULT;
    }
}

// The caller must keep tableIndex inside the chosen table, 0 to 10 for TABLE_A. Flat110 ignores
// the index and leaves the switch for the 1.1 at the end.
float FactorOf(Curve curve, int tableIndex) {
    switch (curve) {
        case Curve::A:
            return TABLE_A[tableIndex];
        case Curve::B:
            return TABLE_B[tableIndex];
        case Curve::Flat110:
            break;
    }
    return 1.1f;
}

/// Single-precision product truncated toward zero; saturates instead of overflowing, since a steep
/// cost curve (× 2.1 per level) leaves the int range within 30 levels for large starting costs.
int Times(int value, float factor) {
    const float product = static_cast<float>(value) * factor;
    // NaN would fail both comparisons below and reach the cast, so it is dealt with first.
    if (std::isnan(product)) return 0;
    // As a float this literal is 2147483648, so the test catches every product too large for an
    // int; casting one of those would be undefined behaviour.
    if (product >= 2147483647.0f) return INT_MAX;
    if (product <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(product);
}

// Derives the stats of `level` from those of the level before it. `level` is the one being made,
// not the one grown from.
TroopAttribute NextLevel(const TroopAttribute& prev, const GrowthRule& rule, int level) {
    // Integer division: level 2 uses entry 0, levels 3 to 5 entry 1, level 30 entry 10.
    const int i = level / 3;
    TroopAttribute next;
    // Truncation keeps small stats still: 10 × 1.08 is 10.8, which becomes 10 again, so an attack
    // of 10 on curve B never grows.
    next.mAtk = Times(prev.mAtk, FactorOf(rule.atk, i));
    next.mDef = Times(prev.mDef, FactorOf(rule.def, i));
    next.mHp = Times(prev.mHp, FactorOf(rule.hp, i));
    // The speed here is already in played scale, so the step is too: a mage authored at 1.0 has
    // 1.4 at level 1 and 1.5 at level 2.
    const float scaledSpd = prev.mAtkSpd * rule.atkSpdFactor;
    next.mAtkSpd = scaledSpd + rule.atkSpdStep;
    next.mAtkRange = prev.mAtkRange + rule.rangeStep;
    next.mMoveSpd = prev.mMoveSpd + rule.moveStep;
    next.mUpgradeCost = Times(prev.mUpgradeCost, rule.costFactor);
    // A card factor of 0 makes this 0 at level 2, and it stays 0 after that.
    next.mCardRequired = Times(prev.mCardRequired, rule.cardFactor);
    return next;
}

/// A generated level held under the troop's ceilings.
TroopAttribute Capped(TroopAttribute level, const TroopCaps& caps) {
    // An empty optional leaves the field alone, while a ceiling of 0 is a real one and forces 0. A
    // ceiling below the level 1 value pulls level 2 down to it.
    if (caps.mAtkSpd) level.mAtkSpd = std::min(level.mAtkSpd, *caps.mAtkSpd);
    if (caps.mAtkRange) level.mAtkRange = std::min(level.mAtkRange, *caps.mAtkRange);
    if (caps.mUpgradeCost) level.mUpgradeCost = std::min(level.mUpgradeCost, *caps.mUpgradeCost);
    if (caps.mCardRequired) level.mCardRequired = std::min(level.mCardRequired, *caps.mCardRequired);
    return level;
}

/// "UnlockCost" is optional and forgiving: anything but a number is a cost of 0.
int ReadUnlockCost(const Json& file) {
    return catalogue::LenientInt(file, "UnlockCost").value_or(0);
}

/// Base fields straight into the troop; an absent text keeps the troop's default.
std::string ReadBaseInfor(const Json& file, TroopConfig& troop) {
    FieldReader reader(file, "");
    reader.RequiredInt("id", troop.mId);
    reader.Int("Type", troop.mType);
    reader.String("name", troop.mName);
    reader.String("description", troop.mDescription);
    reader.String("spritePath", troop.mSpritePath);
    reader.String("GOPath", troop.mUnitTemplatePath);
    troop.mUnlockCost = ReadUnlockCost(file);
    return reader.Problem();
}

/// Bounds of the authored stats. Beyond them a unit cannot die, cannot hit, never reaches its target or
/// crosses the field in one frame: the battle could not be won or would never end.
constexpr int MAX_AUTHORED_LEVEL = 100;
// Whole numbers up to 16,777,216 convert to float exactly, so a level 1 stat within this bound
// enters Times without rounding.
constexpr double MAX_STAT = 1e7;  ///< hit points, attack, defence, costs and cards
// The attack speed bounds apply to the number in the file. After the scaling by 1.4 the played
// range is 0.07 to 14.
constexpr double MIN_ATK_SPD = 0.05;
constexpr double MAX_ATK_SPD = 10.0;
constexpr double MAX_RANGE = 100.0;      ///< world units
constexpr double MAX_MOVE_SPEED = 50.0;  ///< world units per second

// Checks one level that is played as authored. Hit points start at 1, the other whole-number stats
// may be 0. A failure stays in the reader, whose problem ReadLevel returns.
void CheckStats(FieldReader& reader, const TroopAttributeJson& level) {
    reader.InRange("updateCost", level.updateCost, 0, MAX_STAT);
    reader.InRange("cardRequired", level.cardRequired, 0, MAX_STAT);
    reader.InRange("hp", level.hp, 1, MAX_STAT);
    reader.InRange("atk", level.atk, 0, MAX_STAT);
    reader.InRange("def", level.def, 0, MAX_STAT);
    reader.InRange("atk_spd", level.atk_spd, MIN_ATK_SPD, MAX_ATK_SPD);
    reader.InRange("atk_range", level.atk_range, 0, MAX_RANGE);
    reader.InRange("move_spd", level.move_spd, 0, MAX_MOVE_SPEED);
}

/// The optional "caps" object of a troop file: "atk_spd" in the file's own scale (like the levels'
/// "atk_spd"), "atk_range", "updateCost" and "cardRequired"; a key left out sets no ceiling.
std::string ReadCaps(const Json& file, TroopCaps& caps) {
    const auto found = file.find("caps");
    // A file without "caps" is valid and leaves the caller's empty ceilings as they are.
    if (found == file.end()) return {};
    if (!found->is_object()) return "\"caps\" is not an object";
    FieldReader reader(*found, "\"caps\"");
    // Filled apart from `caps`, so a bad entry leaves the caller's ceilings untouched.
    TroopCaps read;
    // A missing key returns before anything is set, so the optional stays empty and means no
    // ceiling. A bad value may still be stored here, but the Ok check below drops the whole set.
    const auto optionalFloat = [&](const char* key, double min, double max, std::optional<float>& out) {
        if (!found->contains(key)) return;
        float value = 0.0f;
        reader.RequiredFloat(key, value);
        reader.InRange(key, value, min, max);
        out = value;
    };
    const auto optionalInt = [&](const char* key, std::optional<int>& out) {
        if (!found->contains(key)) return;
        int value = 0;
        reader.RequiredInt(key, value);
        reader.InRange(key, value, 0, MAX_STAT);
        out = value;
    };
    optionalFloat("atk_spd", MIN_ATK_SPD, MAX_ATK_SPD, read.mAtkSpd);
    optionalFloat("atk_range", 0.0, MAX_RANGE, read.mAtkRange);
    optionalInt("updateCost", read.mUpgradeCost);
    optionalInt("cardRequired", read.mCardRequired);
    if (!reader.Ok()) return reader.Problem();
    // Scaled only after the range check, which works on file values. Generated levels hold played
    // speeds, so the ceiling must be in the same scale: 1.5 in the file becomes 2.1.
    if (read.mAtkSpd) read.mAtkSpd = *read.mAtkSpd * ATK_SPD_SCALE;
    caps = read;
    return {};
}

/// Hit points and attack speed have no harmless default, so the levels that are played as authored name
/// them. Levels 2 to 30 are generated from level 1, so only their numbers matter.
std::string ReadLevel(const Json& entry, std::size_t index, TroopAttributeJson& level) {
    FieldReader reader(entry, ElementName("levelConfig", index));
    reader.RequiredInt("level", level.level);
    // CheckLevelSequence uses the level as an index into a vector of 101 entries, so a level
    // outside 1 to 100 has to be rejected here.
    reader.InRange("level", level.level, 1, MAX_AUTHORED_LEVEL);
    // True for level 1 and for 31 upwards. TestGenData overwrites whatever the file says for
    // levels 2 to 30, so their stats are neither required nor range-checked.
    const bool played = level.level == 1 || level.level > MAX_GENERATED_LEVEL;
    reader.Int("updateCost", level.updateCost);
    reader.Int("cardRequired", level.cardRequired);
    if (played) {
        reader.RequiredInt("hp", level.hp);
    } else {
        reader.Int("hp", level.hp);
    }
    reader.Int("atk", level.atk);
    reader.Int("def", level.def);
    if (played) {
        reader.RequiredFloat("atk_spd", level.atk_spd);
    } else {
        reader.Float("atk_spd", level.atk_spd);
    }
    reader.Float("atk_range", level.atk_range);
    reader.Float("move_spd", level.move_spd);
    if (played) CheckStats(reader, level);
    return reader.Problem();
}

/// Each level is authored once (a repeat is a typing slip: which stats were meant?), and the levels past
/// the generated ones follow on without a gap, so that the troop's levels run 1, 2, 3, … to its highest.
std::string CheckLevelSequence(const std::vector<TroopAttributeJson>& levels, FieldReader& reader) {
    // One entry more than the highest level, so that level 100 is itself a valid index; entry 0
    // stays unused.
    std::vector<int> seen(MAX_AUTHORED_LEVEL + 1, -1);  // by level: the index that defined it
    // Starting at 30 leaves the gap check below with nothing to do when no higher level is
    // authored. Gaps among levels 2 to 30 are allowed, since those are generated.
    int highest = MAX_GENERATED_LEVEL;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int level = levels[i].level;
        if (seen[level] >= 0) {
            reader.Fail("levelConfig", "has level " + std::to_string(level) + " twice, at " +
                                           ElementName("levelConfig", static_cast<std::size_t>(seen[level])) +
                                           " and " + ElementName("levelConfig", i));
            return reader.Problem();
        }
        seen[level] = static_cast<int>(i);
        highest = std::max(highest, level);
    }
    // With levels 1, 31 and 33, highest is 33 and the loop stops at 32, the first one missing.
    for (int level = MAX_GENERATED_LEVEL + 1; level <= highest; ++level) {
        if (seen[level] < 0) {
            reader.Fail("levelConfig", "has level " + std::to_string(highest) + " but no level " +
                                           std::to_string(level) + ": levels above " +
                                           std::to_string(MAX_GENERATED_LEVEL) +
                                           " must follow on without a gap");
            return reader.Problem();
        }
    }
    return {};
}

/// The whole file mapped key for key; a missing key leaves its field 0.
std::string MapTroopFile(const Json& file, TroopConfigJson& mapped) {
    FieldReader reader(file, "");
    reader.Int("id", mapped.id);
    reader.Int("Type", mapped.Type);
    reader.String("name", mapped.name);
    reader.String("description", mapped.description);
    reader.String("spritePath", mapped.spritePath);
    reader.String("GOPath", mapped.GOPath);
    mapped.UnlockCost = ReadUnlockCost(file);
    const Json* levels = reader.Array("levelConfig", true);
    // Checked before `levels` is dereferenced in the loop.
    if (!reader.Ok()) return reader.Problem();
    for (std::size_t i = 0; i < levels->size(); ++i) {
        TroopAttributeJson level;
        if (std::string problem = ReadLevel((*levels)[i], i, level); !problem.empty()) return problem;
        mapped.levelConfig.push_back(level);
    }
    // Level 1 is the seed of the growth curve; TestGenData produces nothing without it.
    const bool hasLevel1 = std::any_of(mapped.levelConfig.begin(), mapped.levelConfig.end(),
                                       [](const TroopAttributeJson& level) { return level.level == 1; });
    if (!hasLevel1) {
        reader.Fail("levelConfig", "has no level 1");
        return reader.Problem();
    }
    return CheckLevelSequence(mapped.levelConfig, reader);
}

TroopAttribute FromJson(const TroopAttributeJson& level) {
    return TroopAttribute(level.updateCost, level.cardRequired, level.hp, level.atk, level.def,
                          level.atk_spd * ATK_SPD_SCALE, level.atk_range, level.move_spd);
}

/// The body of SetupDictionary once the text is parsed; the troop is only touched when the file is good.
std::string FillDictionary(TroopConfig& troop, const Json& file, std::string_view fileText) {
    platform::log::Info("-------- SetupDictionary = " + std::string(fileText));
    // Only the levels go from here into the troop. Its id and texts come from ReadBaseInfor or
    // SetupBaseInfor.
    TroopConfigJson mapped;
    if (std::string problem = MapTroopFile(file, mapped); !problem.empty()) return problem;
    TroopCaps caps;
    if (std::string problem = ReadCaps(file, caps); !problem.empty()) return problem;
    for (const TroopAttributeJson& level : mapped.levelConfig) {
        troop.mDictionaryAttribute[level.level] = FromJson(level);
    }
    // Must be set before TestGenData, which reads mCaps for each level it makes.
    troop.mCaps = caps;
    // Runs after the authored levels are stored: it needs level 1 and replaces any authored level
    // from 2 to 30, while 31 and above stay as written.
    troop.TestGenData();
    return {};
}

/// One troop file by resource path into a fresh record.
std::string LoadTroopFile(std::string_view path, TroopConfig& troop) {
    const auto text = platform::Resources::LoadText(path);
    if (!text) return "resource not found";
    std::string problem;
    const auto file = catalogue::ParseText(*text, problem);
    if (!file) return problem;
    // Sets mId before the levels are built, because the id selects the growth rule. A failure
    // further on can leave the record half filled, so the caller must discard it.
    if (problem = ReadBaseInfor(*file, troop); !problem.empty()) return problem;
    return FillDictionary(troop, *file, *text);
}

// Reads one formation level. Keys left out keep the 0 of the fresh FormAttribute, meaning no bonus
// or no cost.
std::string ReadFormLevel(const Json& entry, const std::string& where, FormAttribute& level) {
    FieldReader reader(entry, where);
    reader.Int("cost", level.mCost);
    reader.Int("atk", level.mAtkBonus);
    reader.Int("def", level.mDefBonus);
    reader.Int("atk_spd", level.mAtkSpdBonus);
    reader.Float("atk_range", level.mAtkRangeBonus);
    return reader.Problem();
}

/// One formation object; "leve" entries are appended in order, the first being level 1.
std::string ReadForm(const Json& object, const std::string& where, FormConfig& form) {
    FieldReader reader(object, where);
    reader.RequiredInt("ID", form.mId);
    reader.String("name", form.mNane);
    reader.String("Desc", form.mDesc);
    const Json* levels = reader.Array("leve", true);
    if (!reader.Ok()) return reader.Problem();
    for (std::size_t i = 0; i < levels->size(); ++i) {
        FormAttribute level;
        // Init passes an empty `where` for a lone formation; the message then names just the
        // level, without the " of" part.
        const std::string levelWhere = ElementName("leve", i) + (where.empty() ? "" : " of " + where);
        if (std::string problem = ReadFormLevel((*levels)[i], levelWhere, level); !problem.empty()) {
            return problem;
        }
        // Levels carry no number of their own: position decides, so entry 0 is level 1 only if the
        // list was empty at the start.
        form.mListLevel.push_back(level);
    }
    return {};
}

/// Text and JSON of a resource, or the problem that stops the load.
std::optional<Json> LoadJson(std::string_view path, std::string& problem) {
    const auto text = platform::Resources::LoadText(path);
    if (!text) {
        problem = "resource not found";
        return std::nullopt;
    }
    return catalogue::ParseText(*text, problem);
}

void LogLoadError(std::string_view path, const std::string& problem) {
    platform::log::Error(std::string(path) + ": " + problem);
}

}  // namespace

// Five ints and then three floats follow each other, so swapped arguments compile without
// complaint. atkSpd is expected in played scale.
TroopAttribute::TroopAttribute(int upgradeCost, int cardRequired, int hp, int atk, int def, float atkSpd,
                               float atkRange, float moveSpd)
    : mUpgradeCost(upgradeCost),
      mCardRequired(cardRequired),
      mHp(hp),
      mAtk(atk),
      mDef(def),
      mAtkSpd(atkSpd),
      mAtkRange(atkRange),
      mMoveSpd(moveSpd) {}

FormAttribute::FormAttribute(int cost, int atkBonus, int defBonus, int atkSpdBonus, float atkRangeBonus)
    : mCost(cost),
      mAtkBonus(atkBonus),
      mDefBonus(defBonus),
      mAtkSpdBonus(atkSpdBonus),
      mAtkRangeBonus(atkRangeBonus) {}

// The pointer leads into the map. std::map keeps its elements in place, so adding levels does not
// invalidate it, and regenerating a level changes the stats it points to.
const TroopAttribute* TroopConfig::GetConfigBylevel(int level) const {
    const auto it = mDictionaryAttribute.find(level);
    return it == mDictionaryAttribute.end() ? nullptr : &it->second;
}

// Call this before SetupDictionary when a troop is built by hand, since mId picks the growth rule
// there.
void TroopConfig::SetupBaseInfor(int id, int type, std::string name, std::string description,
                                 std::string spritePath, std::string unitTemplatePath, int unlockCost) {
    mId = id;
    mType = type;
    mName = std::move(name);
    mDescription = std::move(description);
    mSpritePath = std::move(spritePath);
    mUnitTemplatePath = std::move(unitTemplatePath);
    mUnlockCost = unlockCost;
}

bool TroopConfig::SetupDictionary(std::string_view fileText) {
    std::string problem;
    // A parse failure and a bad field both end at the single log call below. The file's own id is
    // not compared with mId.
    if (const auto file = catalogue::ParseText(fileText, problem)) {
        problem = FillDictionary(*this, *file, fileText);
        if (problem.empty()) return true;
    }
    platform::log::Error("troop file of troop " + std::to_string(mId) + ": " + problem);
    return false;
}

void TroopConfig::TestGenData() {
    const auto first = mDictionaryAttribute.find(1);
    if (first == mDictionaryAttribute.end()) return;
    const GrowthRule& rule = RuleOf(mId);
    // A copy, so that level 1 in the map stays as authored while this one moves up the levels.
    TroopAttribute previous = first->second;
    for (int level = 2; level <= MAX_GENERATED_LEVEL; ++level) {
        // The capped value is stored and also seeds the next level. A spearman cost of 100 with a
        // ceiling of 150 runs 125, 150, 150: the third step gives 187 and is cut back again.
        previous = Capped(NextLevel(previous, rule, level), mCaps);
        mDictionaryAttribute[level] = previous;
    }
    // Still valid after the loop, because inserting into a std::map does not invalidate iterators.
    const TroopAttribute& base = first->second;
    platform::log::Info(
        "----------troop_" + std::to_string(mId) + ": movespd=" + catalogue::ShortFloat(base.mMoveSpd) +
        ", atk=" + catalogue::ShortFloat(base.mAtkSpd) + ", range =" + catalogue::ShortFloat(base.mAtkRange));
}

bool FormConfig::Init(std::string_view formText) {
    std::string problem;
    if (auto object = catalogue::ParseText(formText, problem)) {
        // ReadForm writes as it goes, so it works on a copy that replaces this formation only once
        // the whole text has been read.
        FormConfig filled = *this;
        problem = ReadForm(*object, "", filled);
        if (problem.empty()) {
            *this = std::move(filled);
            return true;
        }
    }
    platform::log::Error("formation: " + problem);
    return false;
}

const FormAttribute* FormConfig::GetAttributeByLevel(int level) const {
    // The bounds are tested before the conversion to an unsigned index, where level 0 would wrap
    // round to a huge number. With three levels, 3 gives entry 2, while 0 and 4 give nullptr.
    if (level < 1 || level > static_cast<int>(mListLevel.size())) return nullptr;
    return &mListLevel[static_cast<std::size_t>(level - 1)];
}

// The one catalogue is built on the first call and lives until the process ends.
ArmyConfig& ArmyConfig::Instance() {
    static ArmyConfig instance;
    return instance;
}

bool ArmyConfig::InitTroopData(std::string_view filePath) {
    platform::log::Info("====InitTroopData=====");
    std::string problem;
    const auto index = LoadJson(filePath, problem);
    if (!index) {
        LogLoadError(filePath, problem);
        return false;
    }
    FieldReader reader(*index, "");
    const Json* entries = reader.Array("Troops", true);
    if (!reader.Ok()) {
        LogLoadError(filePath, reader.Problem());
        return false;
    }
    // Troops collect here and join the catalogue only when every file has loaded, so an early
    // return leaves nArmyConfig unchanged.
    std::vector<TroopConfig> loaded;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        FieldReader entry((*entries)[i], ElementName("Troops", i));
        std::string troopPath;
        entry.RequiredString("filePath", troopPath);
        if (!entry.Ok()) {
            LogLoadError(filePath, entry.Problem());
            return false;
        }
        platform::log::Info("====InitTroopData: " + troopPath);
        // A new record for each file, so no levels or ceilings carry over from the troop before.
        TroopConfig troop;
        if (problem = LoadTroopFile(troopPath, troop); !problem.empty()) {
            // Names the troop file, not the index, since that is where the problem lies.
            LogLoadError(troopPath, problem);
            return false;
        }
        loaded.push_back(std::move(troop));
    }
    // Appending can reallocate the vector, which invalidates TroopConfig pointers handed out
    // earlier. Load before anyone keeps one.
    nArmyConfig.insert(nArmyConfig.end(), std::make_move_iterator(loaded.begin()),
                       std::make_move_iterator(loaded.end()));
    return true;
}

bool ArmyConfig::InitFormData(std::string_view filePath) {
    std::string problem;
    const auto file = LoadJson(filePath, problem);
    if (!file) {
        LogLoadError(filePath, problem);
        return false;
    }
    FieldReader reader(*file, "");
    const Json* entries = reader.Array("Forms", true);
    if (!reader.Ok()) {
        LogLoadError(filePath, reader.Problem());
        return false;
    }
    // Same scheme as for the troops: a bad element drops the whole batch and leaves mFormConfig
    // unchanged.
    std::vector<FormConfig> loaded;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        FormConfig form;
        if (problem = ReadForm((*entries)[i], ElementName("Forms", i), form); !problem.empty()) {
            LogLoadError(filePath, problem);
            return false;
        }
        loaded.push_back(std::move(form));
    }
    mFormConfig.insert(mFormConfig.end(), std::make_move_iterator(loaded.begin()),
                       std::make_move_iterator(loaded.end()));
    return true;
}

// Scans from the front, so with a repeated id the troop loaded first wins. The pointer leads into
// nArmyConfig and lasts only until the next load or Clear.
const TroopConfig* ArmyConfig::GetTroopConfigById(int id) const {
    for (const TroopConfig& troop : nArmyConfig) {
        if (troop.mId == id) return &troop;
    }
    return nullptr;
}

// The match is case-sensitive. Troops whose file gives no name share the default one, and
// searching for that finds the first of them.
const TroopConfig* ArmyConfig::GetTroopConfigByName(std::string_view name) const {
    for (const TroopConfig& troop : nArmyConfig) {
        if (troop.mName == name) return &troop;
    }
    return nullptr;
}

const FormConfig* ArmyConfig::GetFormConfigById(int formId) const {
    for (const FormConfig& form : mFormConfig) {
        if (form.mId == formId) return &form;
    }
    return nullptr;
}

// Call this before loading again: the loads append and the lookups take the first match, so old
// records would otherwise hide the new ones. Every pointer obtained from the lookups dangles
// afterwards.
void ArmyConfig::Clear() {
    nArmyConfig.clear();
    mFormConfig.clear();
}

}  // namespace armyConfig
