// `ironvale catalogue`: lists the troops, formations and battles of the game data.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/Catalogue.h"
#include "catalogue/JsonFields.h"
#include "catalogue/TroopRange.h"
#include "platform/io/Log.h"
#include "profile/BattleReward.h"

namespace app {
namespace {

/// Options of the command; -1 means "not asked for".
struct CatalogueOptions {
    // Ids are tested with >= 0 in RunCatalogue, so 0 is an id that can be asked for.
    int mTroopId = -1;
    int mBattleId = -1;
    // Refused by RunCatalogue unless a troop or a battle is named too.
    bool mJson = false;
};

/// A plain text table: columns padded to their widest cell, numbers right-aligned.
class TextTable {
  public:
    // The header is stored as the first row, so mRows is not empty when Print takes its front, and
    // the header's cells count towards the widths.
    explicit TextTable(std::vector<std::string> header) : mRows{std::move(header)} {}
    void Add(std::vector<std::string> row) { mRows.push_back(std::move(row)); }

    // Works in two passes, since no line can be padded before the widest cell of its columns is
    // known. The header sets the number of columns: cells beyond it are dropped, and a shorter row
    // simply ends early.
    void Print(std::ostream& out) const {
        std::vector<std::size_t> widths(mRows.front().size(), 0);
        for (const auto& row : mRows) {
            for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
                widths[c] = std::max(widths[c], row[c].size());
            }
        }
        for (const auto& row : mRows) {
            std::string line;
            for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
                // The width is the maximum over the same cells, so this subtraction cannot go
                // below zero.
                const std::string pad(widths[c] - row[c].size(), ' ');
                line += c == 0 ? "" : "  ";
                // The alignment is chosen cell by cell, so a text heading stays on the left above
                // right-aligned figures.
                line += IsNumber(row[c]) ? pad + row[c] : row[c] + pad;
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out << line << "\n";
        }
    }

  private:
    static bool IsNumber(const std::string& cell) {
        // Looks at the characters alone and does not parse, so the "-" that stands for a missing
        // value counts as a number and lines up with the figures in its column. "12.5" passes, "?"
        // and an empty cell do not.
        return !cell.empty() && cell.find_first_not_of("-+.0123456789") == std::string::npos;
    }
    std::vector<std::vector<std::string>> mRows;
};

std::string Num(int value) {
    return std::to_string(value);
}
/// Two decimals at most, trailing zeros dropped: the growth steps add up to values like 1.2800001.
std::string Num(float value) {
    char buffer[32];
    // 1.2800001 becomes "1.28" and 100 becomes "100.00". The decimal point stops the stripping of
    // zeros below, so the latter ends as "100" and not as "1".
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A small negative value such as -0.001 rounds to "-0.00" and is stripped to "-0", which would
    // look odd in a table.
    return text == "-0" ? "0" : text;
}

/// A float as JSON shows it best: its shortest decimal form, not its double expansion.
double AsDecimal(float value) {
    // Widening 1.28f directly would give about 1.27999997 in the JSON. Going through the short
    // text and parsing it again gives the double nearest to 1.28.
    const std::string text = catalogue::ShortFloat(value);
    double decimal = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), decimal);
    return decimal;
}

const char* AttackKind(const armyConfig::TroopAttribute* level1) {
    // Callers pass the result of a level 1 lookup unchecked, so a troop without that level ends
    // here as "-".
    if (!level1) return "-";
    return armyConfig::IsRangedAttacker(level1->mAtkRange) ? "ranged" : "melee";
}

std::string ItemName(int itemId) {
    static const char* const NAMES[] = {"coins",          "cash",         "books",
                                        "spearman cards", "archer cards", "swordsman cards",
                                        "horseman cards", "mage cards",   "infinity gems"};
    // The item id is the index into NAMES, so the order of the names matters: 3 gives "spearman
    // cards". Ids outside the table, such as 9 or a negative one, fall through to "item 9" and the
    // like.
    if (itemId >= 0 && itemId < static_cast<int>(std::size(NAMES))) return NAMES[itemId];
    return "item " + std::to_string(itemId);
}

std::string TroopName(int troopId) {
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    // A battle may name a troop that the catalogue lacks; its portal is still listed, with "?" as
    // the name.
    return troop ? troop->GetName() : "?";
}

void PrintOverview() {
    const armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
    TextTable troops({"id", "name", "attack", "hp", "atk", "def", "range"});
    for (const armyConfig::TroopConfig& troop : army.nArmyConfig) {
        // May be null, hence the test before each figure; the row is then filled with "-" so that
        // its columns stay in place.
        const armyConfig::TroopAttribute* level1 = troop.GetConfigBylevel(1);
        troops.Add({Num(troop.GetId()), troop.GetName(), AttackKind(level1), level1 ? Num(level1->mHp) : "-",
                    level1 ? Num(level1->mAtk) : "-", level1 ? Num(level1->mDef) : "-",
                    level1 ? Num(level1->mAtkRange) : "-"});
    }
    TextTable forms({"id", "name", "levels", "top atk %", "top def %", "top atk spd %", "top range"});
    for (const armyConfig::FormConfig& form : army.mFormConfig) {
        // The number of levels doubles as the number of the top level, which holds as long as
        // levels run from 1 without gaps: with five entries, level 5 is looked up.
        const int levels = static_cast<int>(form.mListLevel.size());
        const armyConfig::FormAttribute* top = form.GetAttributeByLevel(levels);
        forms.Add({Num(form.GetId()), form.GetName(), Num(levels), top ? Num(top->mAtkBonus) : "-",
                   top ? Num(top->mDefBonus) : "-", top ? Num(top->mAtkSpdBonus) : "-",
                   top ? Num(top->mAtkRangeBonus) : "-"});
    }
    std::cout << "Troops (level 1)\n";
    troops.Print(std::cout);
    std::cout << "\nFormations\n";
    forms.Print(std::cout);
    std::cout << "\n" << battleConfig::BattleConfigMng::Instance().GetListBattle().size() << " battles\n";
}

// The ordered JSON type keeps the keys in the order written here. Speeds and range go through
// AsDecimal so that they show no float noise.
nlohmann::ordered_json LevelJson(int level, const armyConfig::TroopAttribute& a) {
    return {{"level", level},
            {"mUpgradeCost", a.mUpgradeCost},
            {"mCardRequired", a.mCardRequired},
            {"mHp", a.mHp},
            {"mAtk", a.mAtk},
            {"mDef", a.mDef},
            {"mAtkSpd", AsDecimal(a.mAtkSpd)},
            {"mAtkRange", AsDecimal(a.mAtkRange)},
            {"mMoveSpd", AsDecimal(a.mMoveSpd)}};
}

void PrintTroop(const armyConfig::TroopConfig& troop, bool json) {
    if (json) {
        // Made an array explicitly, because a default JSON value is null and a troop without
        // levels would then print null instead of [].
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const auto& [level, attribute] : troop.mDictionaryAttribute)
            levels.push_back(LevelJson(level, attribute));
        std::cout << levels.dump(2) << "\n";
        return;
    }
    std::cout << troop.GetId() << " " << troop.GetName() << " (" << AttackKind(troop.GetConfigBylevel(1))
              << "): " << troop.GetDescription() << "\n";
    TextTable table({"level", "cost", "cards", "hp", "atk", "def", "atk spd", "range", "move spd"});
    for (const auto& [level, a] : troop.mDictionaryAttribute) {
        table.Add({Num(level), Num(a.mUpgradeCost), Num(a.mCardRequired), Num(a.mHp), Num(a.mAtk),
                   Num(a.mDef), Num(a.mAtkSpd), Num(a.mAtkRange), Num(a.mMoveSpd)});
    }
    table.Print(std::cout);
}

// Gives the stored data as it is: the boss id stays -1 when there is none, and reward amounts are
// the base ones, without the paid figure that PrintBattle adds to its table.
nlohmann::ordered_json BattleJson(const battleConfig::BattleConfig& battle) {
    nlohmann::ordered_json spawners = nlohmann::ordered_json::array();
    for (const battleConfig::CharSpawnerAttribute& s : battle.GetListSpawner()) {
        spawners.push_back(
            {{"char_id", s.CHAR_ID}, {"char_level", s.CHAR_LEVEL}, {"spawn_time", AsDecimal(s.mSpeedSpawn)}});
    }
    nlohmann::ordered_json rewards = nlohmann::ordered_json::array();
    for (const auto& [itemId, amount] : battle.GetReward().mRewards) {
        rewards.push_back({{"itemId", itemId}, {"numOfItems", amount}});
    }
    return {{"id", battle.GetId()},
            {"BossId", battle.mBossId},
            {"BossLevel", battle.mBossLevel},
            {"spawners", spawners},
            {"rewards", rewards}};
}

void PrintBattle(const battleConfig::BattleConfig& battle, bool json) {
    if (json) {
        std::cout << BattleJson(battle).dump(2) << "\n";
        return;
    }
    std::cout << "Battle " << battle.GetId() << "\n";
    // -1 marks a battle without a boss, and the boss level is then left out.
    if (battle.mBossId == -1) {
        std::cout << "Boss: none\n";
    } else {
        std::cout << "Boss: " << battle.mBossId << " at level " << battle.mBossLevel << "\n";
    }
    TextTable portals({"portal", "troop", "name", "level", "spawn every s"});
    // Portals are numbered from 0 in the order the battle lists them.
    int index = 0;
    for (const battleConfig::CharSpawnerAttribute& s : battle.GetListSpawner()) {
        portals.Add(
            {Num(index++), Num(s.CHAR_ID), TroopName(s.CHAR_ID), Num(s.CHAR_LEVEL), Num(s.mSpeedSpawn)});
    }
    portals.Print(std::cout);
    // Coins are stored as a base amount; "paid" is what the result screen grants.
    TextTable rewards({"item", "reward", "amount", "paid"});
    for (const auto& [itemId, amount] : battle.GetReward().mRewards) {
        rewards.Add({Num(itemId), ItemName(itemId), Num(amount),
                     Num(playerProfile::BattleRewardAmount(itemId, amount))});
    }
    std::cout << "\n";
    rewards.Print(std::cout);
}

int RunCatalogue(const CatalogueOptions& options) {
    // Checked before anything is loaded, since the overview has no JSON form and the answer does
    // not depend on the game data.
    if (options.mJson && options.mTroopId < 0 && options.mBattleId < 0) {
        return Fail("catalogue: --json needs --troop ID or --battle N");
    }
    // Must come before the lookups below, which read the catalogue singletons this fills.
    if (std::string problem; !LoadCatalogues(problem)) return Fail("catalogue: " + problem);
    // The troop is tried first, but the command line refuses --troop together with --battle, so
    // the order does not hide a request.
    if (options.mTroopId >= 0) {
        const armyConfig::TroopConfig* troop =
            armyConfig::ArmyConfig::Instance().GetTroopConfigById(options.mTroopId);
        if (!troop) return Fail("catalogue: no troop with id " + std::to_string(options.mTroopId));
        PrintTroop(*troop, options.mJson);
        return 0;
    }
    if (options.mBattleId >= 0) {
        const battleConfig::BattleConfig* battle =
            battleConfig::BattleConfigMng::Instance().GetBattleById(options.mBattleId);
        if (!battle) return Fail("catalogue: no battle " + std::to_string(options.mBattleId));
        PrintBattle(*battle, options.mJson);
        return 0;
    }
    PrintOverview();
    return 0;
}

}  // namespace

void AddCatalogueCommand(CLI::App& app, CommandContext& ctx) {
    CLI::App* sub =
        app.add_subcommand("catalogue", "List the troops and formations, or show one troop or battle");
    // Shared, because the callback runs during parsing, after this function has returned; the copy
    // of the pointer it captures keeps the option targets alive. ctx is held by reference and must
    // outlive the parse.
    auto options = std::make_shared<CatalogueOptions>();
    // The check keeps negative ids out, so a user cannot type the -1 that means "not asked for".
    CLI::Option* troop = sub->add_option("--troop", options->mTroopId, "Show the 30 levels of one troop")
                             ->check(CLI::NonNegativeNumber);
    sub->add_option("--battle", options->mBattleId, "Show one battle: portals, boss and reward")
        ->check(CLI::NonNegativeNumber)
        ->excludes(troop);
    sub->add_flag("--json", options->mJson, "Print the troop or battle as JSON");
    sub->callback([&ctx, options] {
        // Has to be set before Prepare, which decides by it whether an unusable data folder is an
        // error or just a warning.
        ctx.mSavesNothing = true;
        // Prepare has already printed its message and set the exit code, so returning leaves that
        // status in place.
        if (!ctx.Prepare()) return;
        ctx.mExitCode = RunCatalogue(*options);
    });
}

}  // namespace app
