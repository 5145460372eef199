// The player's item quantities and the one way they are paid or granted.
#include "profile/Inventory.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "profile/RecordReader.h"

namespace playerProfile {
namespace {

// The sum is made in 64 bits, where two ints cannot overflow, and is cut to the int range
// afterwards: INT_MAX plus 1 is 2147483648 there and comes back as INT_MAX.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

/// Coins paid, as a positive amount for the coin-use mission (INT_MIN has no positive twin).
int Spent(int number) {
    return number == INT_MIN ? INT_MAX : -number;
}

// AddItem calls this only with a negative number, after the new quantity is stored.
void AnnouncePayment(int itemId, int number) {
    const platform::Event<int, int>& counters = Inventory::CounterListeners();
    if (counters.Empty()) {
        platform::log::Debug("InventoryMenu = null");
    } else {
        counters.Invoke(itemId, number);
    }
    // Coin listeners get the amount with its sign turned: a payment of -50 reaches them as 50.
    if (itemId == ITEM_COIND) Inventory::CoinSpendListeners().Invoke(Spent(number));
}

}  // namespace

void Inventory::InitInventory(std::string_view jData) {
    const std::optional<Json> data = platform::json::ParseChecked(jData);
    if (!data || !data->is_object()) {
        platform::log::Error("default inventory is not a JSON object");
        return;
    }
    const auto items = data->find("items");
    if (items == data->end() || !items->is_array()) return;
    for (const Json& item : *items) {
        // A repeated id makes a second entry that GetItemDefByID never reaches, since it stops at
        // the first match.
        mItemList.emplace_back(IntOrZero(item, "itemId"), IntOrZero(item, "quantity"));
    }
}

int Inventory::GetQuantityById(int itemId) const {
    const InventoryItemDef* item = GetItemDefByID(itemId);
    return item ? item->mNumOfItem : 0;
}

// The pointer leads into mItemList, so adding an entry may leave it dangling; use it at once and
// do not store it.
InventoryItemDef* Inventory::GetItemDefByID(int id) {
    for (InventoryItemDef& item : mItemList) {
        if (item.mId == id) return &item;
    }
    return nullptr;
}

const InventoryItemDef* Inventory::GetItemDefByID(int id) const {
    for (const InventoryItemDef& item : mItemList) {
        if (item.mId == id) return &item;
    }
    return nullptr;
}

void Inventory::AddItem(int itemId, int number) {
    InventoryItemDef* item = GetItemDefByID(itemId);
    if (!item) {
        // A first grant (or a payment of something never held) only makes the entry.
        mItemList.emplace_back(itemId, number);
        return;
    }
    // No balance is checked: 30 plus -50 stores -20, so a caller that must not overspend has to
    // test GetQuantityById first.
    item->mNumOfItem = SaturatingAdd(item->mNumOfItem, number);
    if (number < 0) AnnouncePayment(itemId, number);
}

void Inventory::AdjustNumOfItem(int itemId, int num) {
    if (InventoryItemDef* item = GetItemDefByID(itemId)) item->mNumOfItem = num;
}

// The event is shared by all inventories and lives outside them, so listeners stay joined when
// PlayerProfile::Instance() is overwritten by a load.
platform::Event<int, int>& Inventory::CounterListeners() {
    static platform::Event<int, int> listeners;
    return listeners;
}

platform::Event<int>& Inventory::CoinSpendListeners() {
    static platform::Event<int> listeners;
    return listeners;
}

}  // namespace playerProfile
