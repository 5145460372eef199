// Items: grants, payments, the currency counters and the coin-use mission they drive.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "profile/ProfileFixture.h"
#include "support/LogGuard.h"

namespace profiletest {
namespace {

using GameFeatures::DailyMissionSystem;
using playerProfile::Inventory;
using playerProfile::InventoryItemDef;

// A payment can have three effects: the quantity changes, the on-screen counters are told, and the
// coin-use mission moves and is saved. The fixture watches all three, through the inventory, a
// recording listener and the mission file in the test folder.
class InventoryTest : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Inventory::CounterListeners().Subscribe(
            [this](int id, int amount) { mCounted.emplace_back(id, amount); });
        StartAgain();
    }

    /// 1,000 coins and 20 cash, the shipped missions with no progress, and no mission file yet.
    void StartAgain() {
        // The mission file and its backup both go before the missions are set up, since progress
        // stored in either could be read back in. Dropping the configuration in memory makes
        // InitMissionConfig start from the shipped list.
        std::filesystem::remove(mFolder / "dm.abx.bak");
        std::filesystem::remove(MissionPath());
        DailyMissionSystem::Instance().mMissionConfig.reset();
        DailyMissionSystem::Instance().InitMissionConfig();
        // Removed once more after the setup, so that a mission file found later can only come from
        // the payment under test.
        std::filesystem::remove(MissionPath());
        mInventory.mItemList = {{playerProfile::ITEM_COIND, 1000}, {playerProfile::ITEM_CASH, 20}};
        mCounted.clear();
    }

    /// Progress of the coin-use mission of the shipped list.
    static int CoinMission() {
        for (const auto& m : DailyMissionSystem::Instance().GetConfig()->mListMission) {
            if (m.mType == GameFeatures::MISSION_USE_COIN) return m.mCurrentProcess;
        }
        // Tells a missing mission apart from one with no progress, which is 0.
        return -1;
    }

    Inventory mInventory;
    std::vector<std::pair<int, int>> mCounted;  ///< (item, amount) the counters were told
};

struct AddCase {
    const char* name;
    int item;
    int amount;
    int quantityAfter;
    bool counted;          ///< the counters animate
    int coinMissionAfter;  ///< progress of the coin-use mission
    bool missionFileWritten;
};

// Paying 300 coins leaves 700, moves the mission by +300 and writes its file. Paying cash tells
// the counters but leaves the mission alone, and grants do neither. The books have no entry to pay
// from, so the payment becomes a new entry of -3 and no counter is told.
TEST_F(InventoryTest, AddItemGrantsAndPays) {
    const AddCase cases[] = {
        {"paying coins", playerProfile::ITEM_COIND, -300, 700, true, 300, true},
        {"paying cash", playerProfile::ITEM_CASH, -10, 10, true, 0, false},
        {"granting coins", playerProfile::ITEM_COIND, 500, 1500, false, 0, false},
        {"first books", playerProfile::ITEM_BOOK, 3, 3, false, 0, false},
        {"paying books never held", playerProfile::ITEM_BOOK, -3, -3, false, 0, false},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        mInventory.AddItem(c.item, c.amount);
        EXPECT_EQ(mInventory.GetQuantityById(c.item), c.quantityAfter);
        EXPECT_EQ(mCounted.empty(), !c.counted);
        // The listener gets the signed amount, -300 for a payment of 300. The last entry may be
        // read only if there is one, hence the condition.
        if (c.counted) {
            EXPECT_EQ(mCounted.back(), std::make_pair(c.item, c.amount));
        }
        EXPECT_EQ(CoinMission(), c.coinMissionAfter);
        EXPECT_EQ(std::filesystem::exists(MissionPath()), c.missionFileWritten);
    }
}

TEST_F(InventoryTest, ANewItemIsAppendedAtTheEnd) {
    mInventory.AddItem(playerProfile::ITEM_BOOK, 3);
    ASSERT_EQ(mInventory.mItemList.size(), 3u);
    EXPECT_EQ(mInventory.mItemList.back(), InventoryItemDef(playerProfile::ITEM_BOOK, 3));
    // An item without an entry counts as 0, but its definition is a null pointer, so callers of
    // GetItemDefByID have to check.
    EXPECT_EQ(mInventory.GetQuantityById(playerProfile::ITEM_INFINITY_GEM), 0);
    EXPECT_EQ(mInventory.GetItemDefByID(playerProfile::ITEM_INFINITY_GEM), nullptr);
}

// No save is called here: AddItem itself stores the mission. The coin-use mission stands at
// position 3 of the shipped list.
TEST_F(InventoryTest, SpentCoinsReachTheMissionFileAtOnce) {
    mInventory.AddItem(playerProfile::ITEM_COIND, -250);
    const playerProfile::Json stored = Stored(MissionPath());
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["mListMission"][3]["mCurrentProcess"], 250);
}

TEST_F(InventoryTest, APaymentWithNoCounterOnScreenIsOnlyLogged) {
    // Takes away the fixture's own listener, so the payment finds nobody to tell. It is still
    // carried out, 20 - 5 = 15.
    Inventory::CounterListeners().Clear();
    platform::log::SetLevel(platform::log::Level::Debug);
    mInventory.AddItem(playerProfile::ITEM_CASH, -5);
    EXPECT_TRUE(testsupport::Logged("InventoryMenu = null"));
    EXPECT_EQ(mInventory.GetQuantityById(playerProfile::ITEM_CASH), 15);
}

TEST_F(InventoryTest, QuantitiesSaturateInsteadOfWrapping) {
    mInventory.AddItem(playerProfile::ITEM_CASH, INT_MAX);
    EXPECT_EQ(mInventory.GetQuantityById(playerProfile::ITEM_CASH), INT_MAX);
    mInventory.AddItem(playerProfile::ITEM_COIND, INT_MIN);
    // One payment is not enough to reach the limit: 1000 + INT_MIN still fits in an int. The
    // second would fall below INT_MIN and has to stop there.
    mInventory.AddItem(playerProfile::ITEM_COIND, INT_MIN);
    EXPECT_EQ(mInventory.GetQuantityById(playerProfile::ITEM_COIND), INT_MIN);
    EXPECT_EQ(CoinMission(), 1000);  // the mission stops at its requirement
}

TEST_F(InventoryTest, AdjustOnlyTouchesExistingEntriesAndInitAppends) {
    mInventory.AdjustNumOfItem(playerProfile::ITEM_BOOK, 9);
    EXPECT_EQ(mInventory.mItemList.size(), 2u);
    // The amount replaces the quantity instead of being added: 20 becomes 9, not 29.
    mInventory.AdjustNumOfItem(playerProfile::ITEM_CASH, 9);
    EXPECT_EQ(mInventory.GetQuantityById(playerProfile::ITEM_CASH), 9);

    // Reading an empty list does not clear the inventory. InitInventory appends to what is there,
    // so the two entries remain and the next call makes them four.
    mInventory.InitInventory(R"({"items": []})");
    EXPECT_EQ(mInventory.mItemList.size(), 2u);
    mInventory.InitInventory(R"({"items": [{"itemId": 1, "quantity": 4}, {"itemId": 8}]})");
    ASSERT_EQ(mInventory.mItemList.size(), 4u);
    EXPECT_EQ(mInventory.mItemList[2], InventoryItemDef(1, 4));  // duplicates are not merged
    EXPECT_EQ(mInventory.mItemList[3], InventoryItemDef(8, 0));  // a missing key reads as 0
    EXPECT_EQ(mInventory.GetQuantityById(1), 9);                 // the first entry counts
}

}  // namespace
}  // namespace profiletest
