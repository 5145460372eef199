// The army profile's troops, formations and portals, and the prices the progression screens charge.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "catalogue/ArmyConfig.h"
#include "profile/ArmyProfile.h"
#include "profile/ArmyRules.h"
#include "profile/ProfileFixture.h"

namespace profiletest {
namespace {

using playerProfile::ArmyDefine;
using playerProfile::ArmyProfile;
using playerProfile::FormDefine;
using playerProfile::Inventory;

/// Troop 3 has levels 1 to 3 (costs 0, 200, 400 coins); formation 0 has levels 1 and 2 (200, 500 cash).
class ArmyProfileTest : public ProfileTest {
  protected:
    // The catalogue is one instance shared by the whole process, so its two lists are moved into
    // the fixture before Clear and handed back in TearDown. Moving them after Clear would keep
    // empty lists and leave later tests without a catalogue.
    void SetUp() override {
        ProfileTest::SetUp();
        armyConfig::ArmyConfig& catalogue = armyConfig::ArmyConfig::Instance();
        mSavedTroops = std::move(catalogue.nArmyConfig);
        mSavedForms = std::move(catalogue.mFormConfig);
        catalogue.Clear();
        armyConfig::TroopConfig troop;
        troop.mId = 3;
        for (int level = 1; level <= 3; ++level) {
            // The price stored with a level is what reaching it costs: 200 * (1 - 1) = 0 for level
            // 1, 200 for level 2, 400 for level 3. Going from level 1 to 2 therefore reads the
            // entry of level 2.
            troop.mDictionaryAttribute[level] =
                armyConfig::TroopAttribute(200 * (level - 1), 0, 100, 10, 5, 1.0f, 1.0f, 3.0f);
        }
        catalogue.nArmyConfig.push_back(troop);
        armyConfig::FormConfig form;
        form.mId = 0;
        // Entries stand in level order, position 0 being level 1. Unlocking formation 0 costs the
        // 200 at position 0, and the step to level 2 costs the 500 at position 1.
        form.mListLevel = {armyConfig::FormAttribute(200, 5, 5, 5, 0.0f),
                           armyConfig::FormAttribute(500, 9, 9, 9, 0.5f)};
        catalogue.mFormConfig.push_back(form);
    }

    void TearDown() override {
        armyConfig::ArmyConfig& catalogue = armyConfig::ArmyConfig::Instance();
        catalogue.nArmyConfig = std::move(mSavedTroops);
        catalogue.mFormConfig = std::move(mSavedForms);
        ProfileTest::TearDown();
    }

    // Fills mItemList directly instead of calling AddItem, so building a wallet tells no currency
    // counter and moves no mission.
    static Inventory Wallet(int coins, int cash) {
        Inventory wallet;
        wallet.mItemList = {{playerProfile::ITEM_COIND, coins}, {playerProfile::ITEM_CASH, cash}};
        return wallet;
    }

  private:
    std::vector<armyConfig::TroopConfig> mSavedTroops;
    std::vector<armyConfig::FormConfig> mSavedForms;
};

// An entry reads {troop id, level, cards}. The whole list is compared after the change, so a case
// also proves that no entry was added or dropped on the side.
struct TroopCase {
    const char* name;
    std::vector<ArmyDefine> before;
    std::function<void(ArmyProfile&)> change;
    std::vector<ArmyDefine> after;
};

// Levelling takes 5 cards for each level already reached: from level 2, 12 - 10 leaves 2 cards.
// AddCard stops at zero, but LevelUpTroop subtracts without looking, so 2 - 5 ends at -3; a caller
// has to ask CanLevelUpTroop first.
TEST_F(ArmyProfileTest, TroopsAreUnlockedAndLevelledByTheirRules) {
    const TroopCase cases[] = {
        {"cards for a troop never seen", {}, [](ArmyProfile& a) { a.AddCard(3, 5); }, {{3, 0, 5}}},
        {"unlocking takes one card", {{3, 0, 5}}, [](ArmyProfile& a) { a.UnlockTroop(3); }, {{3, 1, 4}}},
        {"unlocking a troop never seen", {}, [](ArmyProfile& a) { a.UnlockTroop(6); }, {{6, 1, 0}}},
        {"cards never go below zero", {{3, 1, 4}}, [](ArmyProfile& a) { a.AddCard(3, -10); }, {{3, 1, 0}}},
        {"level 2 to 3 takes 10 cards", {{3, 2, 12}}, [](ArmyProfile& a) { a.LevelUpTroop(3); }, {{3, 3, 2}}},
        {"the highest level stays", {{3, 3, 40}}, [](ArmyProfile& a) { a.LevelUpTroop(3); }, {{3, 3, 40}}},
        {"a troop the catalogue lacks",
         {{5, 1, 40}},
         [](ArmyProfile& a) { a.LevelUpTroop(5); },
         {{5, 1, 40}}},
        {"no entry, no level", {}, [](ArmyProfile& a) { a.LevelUpTroop(3); }, {}},
        {"levelling does not check cards",
         {{3, 1, 2}},
         [](ArmyProfile& a) { a.LevelUpTroop(3); },
         {{3, 2, -3}}},
    };
    for (const TroopCase& c : cases) {
        SCOPED_TRACE(c.name);
        ArmyProfile army;
        army.mListArmies = c.before;
        c.change(army);
        EXPECT_EQ(army.mListArmies, c.after);
    }
}

// The second LevelUpForm finds formation 0 at its top level, 2, and changes nothing. Levelling
// formation 2, which has no entry, adds none, yet SetSelectedForm accepts that same id.
TEST_F(ArmyProfileTest, FormationsLevelWithinTheCatalogue) {
    ArmyProfile army;
    army.UnlockForm(0);
    // The lookup returns a null pointer when there is no entry, so this has to stop the test
    // before the pointer is followed below.
    ASSERT_NE(army.GetFormDefineById(0), nullptr);
    army.LevelUpForm(0);
    army.LevelUpForm(0);
    EXPECT_EQ(army.GetFormDefineById(0)->FormLevel, 2);
    army.LevelUpForm(2);
    EXPECT_EQ(army.mListForm, std::vector<FormDefine>{FormDefine(0, 2)});
    army.SetSelectedForm(2);
    EXPECT_EQ(army.GetSelectedFormId(), 2);
}

TEST_F(ArmyProfileTest, PortalUpgradesChangeOnlyAnExistingPortal) {
    ArmyProfile army;
    army.mListPortal = {{0, 1, 0, 6.0f, 100}};
    // No portal has id 4, so the one entry must keep its values and no second one may take its
    // place. The matching call further down replaces level, speed and price and leaves the third
    // field alone.
    army.UpGradePortal(4, 2, 5.5f, 190);
    EXPECT_EQ(army.mListPortal[0], playerProfile::PortalDef(0, 1, 0, 6.0f, 100));
    army.UpGradePortal(0, 2, 5.5f, 190);
    EXPECT_EQ(army.mListPortal[0], playerProfile::PortalDef(0, 2, 0, 5.5f, 190));
}

// The two texts are read by separate calls: the troops and the selected formation by InitArmyData,
// the formation levels by InitFormData. The troop has no card count in the text and gets 0.
TEST_F(ArmyProfileTest, TheDefaultArmyComesFromItsResourceText) {
    ArmyProfile army;
    army.InitArmyData(R"({"selectedFormID": 2, "portals": [], "armies": [{"troopId": 4, "troopLevel": 2}]})");
    army.InitFormData(R"({"Forms": [{"formId": 1, "formLevel": 3}]})");
    EXPECT_EQ(army.mListArmies, std::vector<ArmyDefine>{ArmyDefine(4, 2, 0)});
    EXPECT_EQ(army.mListForm, std::vector<FormDefine>{FormDefine(1, 3)});
    EXPECT_EQ(army.GetSelectedFormId(), 2);
    EXPECT_EQ(army.mListPortal.size(), 2u);  // always the default profile's portals
}

struct PriceCase {
    const char* name;
    std::vector<ArmyDefine> troops;
    int coins;
    bool canUnlock;
    bool canLevelUp;
};

// A troop can be unlocked when it has an entry at level 0, whatever its card count; without an
// entry it cannot. Levelling needs both prices at once, and the exact amount is enough: 5 cards
// with 200 coins pass, 4 cards or 199 coins do not.
TEST_F(ArmyProfileTest, TroopScreensEnableUnlockAndUpgradeByCardsAndCoins) {
    const PriceCase cases[] = {
        {"never seen", {}, 5000, false, false},
        {"locked with cards", {{3, 0, 1}}, 0, true, false},
        {"locked without cards", {{3, 0, 0}}, 0, true, false},
        {"level 1, 5 cards, 200 coins", {{3, 1, 5}}, 200, false, true},
        {"level 1, 4 cards", {{3, 1, 4}}, 5000, false, false},
        {"level 1, 199 coins", {{3, 1, 5}}, 199, false, false},
        {"level 2 needs 10 cards and 400 coins", {{3, 2, 10}}, 400, false, true},
        {"highest level", {{3, 3, 99}}, 5000, false, false},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ArmyProfile army;
        army.mListArmies = c.troops;
        EXPECT_EQ(playerProfile::CanUnlockTroop(army, 3), c.canUnlock);
        EXPECT_EQ(playerProfile::CanLevelUpTroop(army, Wallet(c.coins, 0), 3), c.canLevelUp);
    }
    EXPECT_EQ(playerProfile::TroopLevelUpCards(1), 5);
    // The card price is plain arithmetic, 3 * 5 = 15, even though troop 3 has no level 4. The coin
    // price comes from the catalogue and so has no value at the top level.
    EXPECT_EQ(playerProfile::TroopLevelUpCards(3), 15);
    EXPECT_EQ(playerProfile::TroopLevelUpCoins(3, 1), 200);
    EXPECT_EQ(playerProfile::TroopLevelUpCoins(3, 3), std::nullopt);
}

TEST_F(ArmyProfileTest, FormationAndPortalStepsCostCash) {
    ArmyProfile army;
    EXPECT_EQ(playerProfile::FormStepCash(army, 0), 200);  // unlocking = level 1's price
    EXPECT_FALSE(playerProfile::CanBuyFormStep(army, Wallet(0, 199), 0));
    EXPECT_TRUE(playerProfile::CanBuyFormStep(army, Wallet(0, 200), 0));
    army.UnlockForm(0);
    EXPECT_EQ(playerProfile::FormStepCash(army, 0), 500);
    army.LevelUpForm(0);
    // No price is the answer both for a formation at its top level and, on the next line, for one
    // the catalogue does not list.
    EXPECT_EQ(playerProfile::FormStepCash(army, 0), std::nullopt);
    EXPECT_EQ(playerProfile::FormStepCash(army, 3), std::nullopt);

    std::vector<int> prices = {100};
    // Each price is computed from the truncated one before it, so the rounding carries on: 361 *
    // 1.9 = 685.9 gives 685, and 685 * 1.9 = 1301.5 gives 1301.
    for (int step = 0; step < 4; ++step) prices.push_back(playerProfile::NextPortalPrice(prices.back()));
    EXPECT_EQ(prices, (std::vector<int>{100, 190, 361, 685, 1301}));
    const playerProfile::PortalDef locked(1, 0, 7, 6.0f, 100);
    EXPECT_FALSE(playerProfile::CanBuyPortalStep(locked, Wallet(0, 99)));
    EXPECT_TRUE(playerProfile::CanBuyPortalStep(locked, Wallet(0, 100)));
    // The price of 10 is well within the 100 cash, so the refusal can come from the level alone.
    EXPECT_FALSE(
        playerProfile::CanBuyPortalStep({1, playerProfile::PORTAL_MAX_LEVEL, 7, 4.0f, 10}, Wallet(0, 100)));
}

}  // namespace
}  // namespace profiletest
