// A gem offer of the entry popup: gems paid, the item given and saved, the counters rolled.
#include "infinite/InfinityShopItem.h"

#include <array>
#include <string>

#include "infinite/InfiniteScreens.h"
#include "infinite/InfinitiBattlePopup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"
#include "widgets/Fx_Collect.h"

namespace {

/// The item's enumerator name, as the purchase event names it.
std::string ItemName(int itemId) {
    // Indexed by item id, so the order must match the ids. A new item needs its name at the same
    // position: a missing last entry would be a null pointer, from which no std::string can be
    // built.
    static constexpr std::array<const char*, playerProfile::ITEM_COUNT> NAMES{"ITEM_COIND",
                                                                              "ITEM_CASH",
                                                                              "ITEM_BOOK",
                                                                              "ITEM_CARD_TROOP_SPEADMAN",
                                                                              "ITEM_CARD_TROOP_ACHER",
                                                                              "ITEM_CARD_TROOP_SWORDMAN",
                                                                              "ITEM_CARD_TROOP_HORSEMAN",
                                                                              "ITEM_CARD_TROOP_MAGE",
                                                                              "ITEM_INFINITY_GEM"};
    // An id outside the table is logged as its number, so -1 gives "-1" instead of reading past
    // the array.
    if (itemId < 0 || itemId >= playerProfile::ITEM_COUNT) return std::to_string(itemId);
    return NAMES[static_cast<std::size_t>(itemId)];
}

}  // namespace

void InfinityShopItem::Describe(platform::FieldSet<InfinityShopItem>& f) {
    f.Field("mCost", &InfinityShopItem::mCost)
        .Field("mItemType", &InfinityShopItem::mItemType)
        .Field("mValue", &InfinityShopItem::mValue)
        .Field("mPopup", &InfinityShopItem::mPopup)
        .Field("mVfx", &InfinityShopItem::mVfx);
}

void InfinityShopItem::Start() {
    infiniteScreens::OnClick(&GetGameObject(), [this] { OnBuy(); });
}

// Checks everything before changing anything, so a refused purchase leaves the inventory
// untouched. The price itself is enough: with a cost of 5, holding 5 gems buys and holding 4 shows
// the message. A negative cost would add gems when subtracted, and a negative value would take
// items away, so both are refused too.
bool InfinityShopItem::OnBuy() {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    playerProfile::Inventory& inventory = profile.GetInventoryProfile();
    if (mCost < 0 || mValue < 0 || inventory.GetQuantityById(playerProfile::ITEM_INFINITY_GEM) < mCost) {
        infiniteScreens::ShowConfirm(GetWorld(), NOT_ENOUGH);
        return false;
    }
    inventory.AddItem(mItemType, mValue);
    inventory.AddItem(playerProfile::ITEM_INFINITY_GEM, -mCost);
    // Saved after both changes, so the stored profile holds the item together with its price.
    profile.SaveProfile();
    GameFeatures::AnalyticsMng::Instance().LogEvent(
        GameFeatures::analyticsEvent::INFINITY_PURCHASE,
        std::string(GameFeatures::analyticsEvent::PARAM_ID) + ItemName(mItemType), mValue);
    if (InfinitiBattlePopup* popup = mPopup.Get()) popup->OnUpdateInfor();
    infiniteScreens::PlayCollect(mVfx.Get());
    // Copied because the counter rolls a second later: it then shows what was bought even if the
    // offer's fields have changed. The counter object is likewise looked up only at that moment.
    const int item = mItemType;
    const int value = mValue;
    Invoke([this, item,
            value] { infiniteScreens::CountUp(GetWorld().FindWithTag("PlayerInventory"), item, value); },
           COUNT_UP_DELAY);
    return true;
}
