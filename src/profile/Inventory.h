// The player's item quantities (coins, cash, books, infinity gems) and the one way they are paid or granted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace playerProfile {

/// Item ids; stored as plain ints in the save file.
enum eITEM_ID : int {
    ITEM_COIND = 0,                ///< coins, the gold currency
    ITEM_CASH = 1,                 ///< cash, shown with the gem icon
    ITEM_BOOK = 2,                 ///< books
    ITEM_CARD_TROOP_SPEADMAN = 3,  ///< spearman cards (troop 0)
    ITEM_CARD_TROOP_ACHER = 4,     ///< archer cards (troop 1)
    ITEM_CARD_TROOP_SWORDMAN = 5,  ///< swordsman cards (troop 2)
    ITEM_CARD_TROOP_HORSEMAN = 6,  ///< horseman cards (troop 3)
    ITEM_CARD_TROOP_MAGE = 7,      ///< mage cards (troop 4)
    ITEM_INFINITY_GEM = 8,         ///< gems of the infinite mode
    ITEM_COUNT = 9,                ///< number of item ids, not an item
};

struct InventoryItemDef {
    int mId = -1;           ///< item id (eITEM_ID; any int is accepted)
    int mNumOfItem = 0;     ///< quantity held
    std::string mIconPath;  ///< never set; written to the save file as ""

    InventoryItemDef() = default;
    InventoryItemDef(int id, int numOfItem) : mId(id), mNumOfItem(numOfItem) {}
    bool operator==(const InventoryItemDef&) const = default;
};

class Inventory {
  public:
    /// Entries in insertion order: the default profile's order, then the order of first grant.
    std::vector<InventoryItemDef> mItemList;

    /// Appends one entry per element of {"items": [{"itemId", "quantity"}]}; keeps existing entries
    /// and does not merge duplicates.
    void InitInventory(std::string_view jData);
    int GetQuantityById(int itemId) const;
    InventoryItemDef* GetItemDefByID(int id);
    const InventoryItemDef* GetItemDefByID(int id) const;
    /// Grants (positive) or pays (negative). A payment from an existing entry animates the currency
    /// counters and, for coins, advances the coin-use daily mission and writes the mission file.
    /// Sums saturate at the int range instead of wrapping.
    void AddItem(int itemId, int number);
    /// Sets the quantity of an existing entry; an id without entry is left alone.
    void AdjustNumOfItem(int itemId, int num);
    /// The inventory is written with the profile; nothing to do here.
    void SaveData() {}

    /// The on-screen currency counters (the "PlayerInventory" widget) join this to hear every payment:
    /// (item id, signed amount).
    static platform::Event<int, int>& CounterListeners();
    /// Told the coins of every coin payment (a positive amount), after the counters: the coin-use daily
    /// mission listens here, so the profile needs no knowledge of missions.
    static platform::Event<int>& CoinSpendListeners();

    bool operator==(const Inventory&) const = default;
};

}  // namespace playerProfile
