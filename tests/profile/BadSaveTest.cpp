// Damaged and hand-edited saves: the game starts anyway, from the file, its backup or a new profile.
#include <gtest/gtest.h>

#include <climits>

#include "platform/io/Base64.h"
#include "profile/ProfileFixture.h"
#include "support/LogGuard.h"

namespace profiletest {
namespace {

using playerProfile::Json;
using playerProfile::PlayerProfile;

/// A good save text that no new profile looks like: battle 42.
std::string BackupText() {
    // 42 and 77 differ from the new player's battle 1 and 1000 coins, so a test can tell from
    // either number whether the backup or the default profile was loaded. The profile built here
    // starts without coins, which is why the sum stays exactly 77.
    PlayerProfile profile;
    profile.mCurrentBattleID = 42;
    profile.mInventory.AddItem(playerProfile::ITEM_COIND, 77);
    return playerProfile::EncodeProfileSave(profile);
}

// Takes raw text rather than a Json value, because several cases need contents that no Json value
// could hold, such as cut-off JSON.
std::string Encoded(const std::string& json) {
    return platform::base64::Encode(json);
}

struct BrokenCase {
    const char* name;
    std::string text;  ///< what "p.abx" holds
};

// The cases fail at successive layers: the Base64 text, the JSON inside it, then the parts a save
// must have, an army and an inventory with its item list. The binary case gives its length, 4,
// because its first byte is zero and the string would otherwise end up empty.
std::vector<BrokenCase> BrokenSaves() {
    const std::string good = BackupText();
    return {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not Base64", "this is not a save file!"},
        {"Base64 of binary", Encoded(std::string("\x00\xff\xfe\x01", 4))},
        {"Base64 of cut JSON", Encoded(R"({"mArmy":{"mListArmies":[)")},
        {"not an object", Encoded("[1,2,3]")},
        {"no army", Encoded(R"({"mInventory":{"mItemList":[]}})")},
        {"no inventory list", Encoded(R"({"mArmy":{"mListArmies":[]},"mInventory":{}})")},
        {"army of the wrong type", Encoded(R"({"mArmy":"lots","mInventory":{"mItemList":[]}})")},
        {"deeply nested", Encoded(std::string(5000, '[') + std::string(5000, ']'))},
    };
}

using BadSaveTest = ProfileTest;

TEST_F(BadSaveTest, AnUndecodableSaveIsMovedAsideAndTheBackupLoaded) {
    for (const BrokenCase& broken : BrokenSaves()) {
        SCOPED_TRACE(broken.name);
        // Every case starts in an empty folder. Files moved aside by the case before would
        // otherwise be counted again by CountFiles.
        std::filesystem::remove_all(mFolder.Path());
        std::filesystem::create_directories(mFolder.Path());
        iotest::WriteFile(SavePath(), broken.text);
        iotest::WriteFile(mFolder / "p.abx.bak", BackupText());

        const PlayerProfile& loaded = Load();
        EXPECT_EQ(loaded.GetCurrentBattleID(), 42);
        EXPECT_EQ(loaded.mInventory.GetQuantityById(playerProfile::ITEM_COIND), 77);
        // Just the damaged main save is renamed; the backup was readable and keeps its name.
        EXPECT_EQ(CountFiles(".corrupt-"), 1);
        EXPECT_EQ(loaded.GetArmyProfile().GetListPortal().size(), 2u);  // portals from the default
    }
}

// With both files unreadable, Load falls through to the default profile: battle 1, 1000 coins and
// two troops. Each damaged file is set aside under a .corrupt- name, which makes two.
TEST_F(BadSaveTest, WithoutAGoodBackupANewPlayersProfileIsUsedAndTheFilesKept) {
    for (const BrokenCase& broken : BrokenSaves()) {
        SCOPED_TRACE(broken.name);
        std::filesystem::remove_all(mFolder.Path());
        std::filesystem::create_directories(mFolder.Path());
        iotest::WriteFile(SavePath(), broken.text);
        iotest::WriteFile(mFolder / "p.abx.bak", "also broken");

        const PlayerProfile& loaded = Load();
        EXPECT_EQ(loaded.GetCurrentBattleID(), 1);
        EXPECT_EQ(loaded.mInventory.GetQuantityById(playerProfile::ITEM_COIND), 1000);
        EXPECT_EQ(loaded.GetArmyProfile().mListArmies.size(), 2u);
        EXPECT_EQ(CountFiles(".corrupt-"), 2);  // neither damaged file is lost
        // The damaged save has been moved away and loading writes nothing in its place; the path
        // stays free until the profile is saved.
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
    }
}

/// A field of the wrong type costs that field alone: the rest of the save loads, one warning names it.
TEST_F(BadSaveTest, AWronglyTypedFieldFallsBackAloneWithOneWarningNamingIt) {
    // These two parts are valid and must be there, since a save without them counts as broken as a
    // whole. Level 4 and 77 coins are the marks that show the rest of the save was loaded. Both
    // strings end in a comma so that the fields of a case can follow directly.
    const std::string army = R"("mArmy":{"mListArmies":[{"ArmyId":0,"ArmyLevel":4}]},)";
    const std::string items = R"("mInventory":{"mItemList":[{"mId":0,"mNumOfItem":77}]},)";
    // A field that cannot be used keeps the value of a fresh profile, 1 for the battle and -1 for
    // the hero. The cases that leave out the hero expect -1 for the same reason.
    const struct {
        const char* name;
        std::string fields;  ///< the keys after the army and the inventory
        const char* warning;
        int battle;  ///< the next battle the loaded profile has
        int hero;
    } cases[] = {
        {"text where a number goes", R"("mCurrentBattleID":"7","mCurrentHero":2)",
         R"(p.abx: "mCurrentBattleID" is not a number; kept 1)", 1, 2},
        {"list where a number goes", R"("mCurrentBattleID":9,"mCurrentHero":[2])",
         R"(p.abx: "mCurrentHero" is not a number; kept -1)", 9, -1},
        {"number where a list goes", R"("mCurrentBattleID":9,"mListHerosUnlocked":3)",
         R"(p.abx: "mListHerosUnlocked" is not a list; left empty)", 9, -1},
        {"entry that is not a number", R"("mCurrentBattleID":9,"mListHerosUnlocked":[1,"two"])",
         R"(p.abx: an entry of "mListHerosUnlocked" is not a number; left out)", 9, -1},
        {"win that is not an object", R"("mCurrentBattleID":9,"mListWinBattle":[7,{"mId":3,"mNumOfStar":2}])",
         R"(p.abx: an entry of "mListWinBattle" is not an object; left out)", 9, -1},
        {"clamped stars", R"("mCurrentBattleID":9,"mListWinBattle":[{"mId":3,"mNumOfStar":7}])",
         R"(p.abx: "mNumOfStar" 7 clamped to 3)", 9, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(mFolder.Path());
        std::filesystem::create_directories(mFolder.Path());
        iotest::WriteFile(SavePath(), Encoded("{" + army + items + c.fields + "}"));
        // The log keeps lines from earlier cases, so the number is taken just before loading.
        // Exactly one more line afterwards proves that the warning came, and came alone.
        const std::size_t before = testsupport::LoggedLines().size();
        const PlayerProfile& loaded = Load();
        // A field of the wrong type does not make the file corrupt, so nothing may be moved aside.
        EXPECT_EQ(CountFiles(".corrupt-"), 0);
        EXPECT_EQ(loaded.GetCurrentBattleID(), c.battle);
        EXPECT_EQ(loaded.GetCurrentHero(), c.hero);
        EXPECT_EQ(loaded.mInventory.GetQuantityById(playerProfile::ITEM_COIND), 77);
        EXPECT_EQ(loaded.GetArmyProfile().GetArmyDefineById(0)->ArmyLevel, 4);
        const std::vector<std::string>& lines = testsupport::LoggedLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back(), c.warning);
    }
}

/// Keys a newer version wrote survive a load and a save, in the file and in its backup.
TEST_F(BadSaveTest, KeysOfANewerVersionAreKeptAndWrittenBack) {
    const Json record = Json::parse(R"({"mArmy":{"mListArmies":[]},"mInventory":{"mItemList":[]},
        "mCurrentBattleID":5,"mSeasonPass":{"tier":3,"claimed":[1,2]},"mNickname":"Ada"})");
    iotest::WriteFile(SavePath(), platform::savefile::EncodeRecord(record));
    PlayerProfile& loaded = Load();
    // Winning the current battle, 5, moves the profile on to 6. Finding 6 next to the unknown keys
    // shows that the file was written anew from the profile and not merely copied.
    loaded.WinBattle(5, 2);
    // The first save turns the file written by this test into the backup, which still says battle
    // 5. It takes the second one for both files to hold 6.
    ASSERT_TRUE(loaded.SaveProfile());
    ASSERT_TRUE(loaded.SaveProfile());  // the backup now holds a save written by this version too
    for (const std::filesystem::path& file : {SavePath(), mFolder / "p.abx.bak"}) {
        SCOPED_TRACE(file.filename().string());
        const Json stored = Stored(file);
        EXPECT_EQ(stored["mSeasonPass"], Json::parse(R"({"tier":3,"claimed":[1,2]})"));
        EXPECT_EQ(stored["mNickname"], "Ada");
        EXPECT_EQ(stored["mCurrentBattleID"], 6);
    }
}

/// A save killed mid-write leaves its temporary behind; the next start removes it and nothing else.
TEST_F(BadSaveTest, TemporariesOfAKilledSaveAreRemovedAtTheNextStart) {
    iotest::WriteFile(SavePath(), BackupText());
    // A leftover is the save's own name, .tmp- and exactly six characters, with or without .bak
    // behind it. The names to keep each miss one part: a longer ending, another file's name, or no
    // .tmp- at all, like the real backup.
    const char* stale[] = {"p.abx.tmp-a1B2c3", "p.abx.tmp-ZZZZZZ", "p.abx.tmp-q9q9q9.bak"};
    const char* kept[] = {"p.abx.tmp-toolong1", "dm.abx.tmp-a1B2c3", "notes.tmp-a1B2c3", "p.abx.bak"};
    for (const char* name : stale) iotest::WriteFile(mFolder / name, "half a save");
    for (const char* name : kept) iotest::WriteFile(mFolder / name, "someone else's");
    // The main save is good, so the unreadable text in p.abx.bak is never needed. Loading is also
    // the step that clears the leftovers, so the checks on the files must come after it.
    EXPECT_EQ(Load().GetCurrentBattleID(), 42);
    for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(mFolder / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(mFolder / name)) << name;
}

/// A hand-edited save that decodes: numbers out of range are clamped, strange ids are kept harmlessly.
TEST_F(BadSaveTest, HandEditedNumbersAreClampedAndUnknownTroopsKept) {
    // Each number breaks its field's range in its own way: too large for an int, too large for 64
    // bits, negative, fractional or absent. The document still has its required parts, so it must
    // load without being treated as corrupt.
    const Json record = Json::parse(R"({
        "mArmy": {"mListArmies": [{"ArmyId": 0, "ArmyLevel": 99999999999999, "_card": -5},
                                  {"ArmyId": 9999, "ArmyLevel": 3, "_card": 1e300},
                                  {"ArmyId": -7}],
                  "mListForm": [{"FormId": 2, "FormLevel": -3}],
                  "mSelectedFormId": 12},
        "mInventory": {"mItemList": [{"mId": 0, "mNumOfItem": -250},
                                     {"mId": 1, "mNumOfItem": 184467440737095516150},
                                     {"mId": 555, "mNumOfItem": 3.9}]},
        "mListWinBattle": [{"mId": 1, "mNumOfStar": 2147483647}, {"mId": 2, "mNumOfStar": 3},
                           {"mId": 1, "mNumOfStar": 1}],
        "mCurrentBattleID": -4,
        "mListHerosUnlocked": [1, 1, 0],
        "mNumOfInitialTroop": 1000000,
        "mNextLvlCost": -1
    })");
    iotest::WriteFile(SavePath(), platform::savefile::EncodeRecord(record));

    PlayerProfile& loaded = Load();
    EXPECT_EQ(CountFiles(".corrupt-"), 0);
    const auto& troops = loaded.GetArmyProfile().mListArmies;
    ASSERT_EQ(troops.size(), 3u);
    // The level 99999999999999 is cut to INT_MAX and the -5 cards become 0. Below, 1e300 cards
    // also end at INT_MAX, and the entry with nothing but an id gets level 1 and no cards.
    EXPECT_EQ(troops[0], playerProfile::ArmyDefine(0, INT_MAX, 0));
    EXPECT_EQ(troops[1], playerProfile::ArmyDefine(9999, 3, INT_MAX));
    EXPECT_EQ(troops[2], playerProfile::ArmyDefine(-7, 1, 0));
    EXPECT_EQ(loaded.GetArmyProfile().mListForm[0].FormLevel, 1);
    // The selected formation 12 is brought down to the highest id accepted, 3.
    EXPECT_EQ(loaded.GetArmyProfile().GetSelectedFormId(), 3);
    EXPECT_EQ(loaded.mInventory.GetQuantityById(playerProfile::ITEM_COIND), 0);
    EXPECT_EQ(loaded.mInventory.GetQuantityById(playerProfile::ITEM_CASH), INT_MAX);
    // A fraction is cut, not rounded, so 3.9 becomes 3. The unknown item id 555 keeps its entry.
    EXPECT_EQ(loaded.mInventory.GetQuantityById(555), 3);
    // Battle 1 is listed twice. One entry remains, in the first position and with the first one's
    // stars cut to 3, so the later single star does not lower it. The total is then 3 + 3 = 6, not
    // 7.
    EXPECT_EQ(loaded.mListWinBattle, (std::vector<playerProfile::BattleSave>{{1, 3}, {2, 3}}));
    EXPECT_EQ(loaded.GetTotalBattleSaveStar(), 6);
    EXPECT_EQ(loaded.GetCurrentBattleID(), 1);
    // Repeated heroes are dropped while the order of first appearance is kept.
    EXPECT_EQ(loaded.mListHerosUnlocked, (std::vector<int>{1, 0}));
    EXPECT_EQ(loaded.GetTotalInitTroop(), PlayerProfile::MAX_INITIAL_TROOPS);
    EXPECT_EQ(loaded.GetNextLvlUpdateInitTroop(), 0);

    // The game goes on with such a profile: spending, levelling and winning stay within range.
    loaded.mInventory.AddItem(playerProfile::ITEM_CASH, 10);
    EXPECT_EQ(loaded.mInventory.GetQuantityById(playerProfile::ITEM_CASH), INT_MAX);
    // Troop 0 already stands at level INT_MAX and troop 9999 holds INT_MAX cards, so one plain
    // addition to either would overflow. The same goes for the battle after INT_MAX in the call to
    // WinBattle.
    loaded.GetArmyProfile().LevelUpTroop(0);
    loaded.GetArmyProfile().UnlockTroop(0);
    loaded.GetArmyProfile().AddCard(9999, INT_MAX);
    loaded.WinBattle(INT_MAX, 3);
    EXPECT_EQ(loaded.GetArmyProfile().GetArmyDefineById(9999)->_card, INT_MAX);
    // The extreme values must also be writable, or a player with such a save could no longer store
    // progress.
    EXPECT_TRUE(loaded.SaveProfile());
}

}  // namespace
}  // namespace profiletest
