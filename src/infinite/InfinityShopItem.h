// One offer of the infinite mode's entry popup: infinity gems turned into another item.
#pragma once

#include "platform/core/Registry.h"

class Fx_Collect;
class InfinitiBattlePopup;

/// On an offer button of the entry popup; its button buys it.
class InfinityShopItem : public platform::Component {
  public:
    static constexpr float COUNT_UP_DELAY = 1.0f;  ///< game seconds from the purchase to the counter's roll
    static constexpr const char* NOT_ENOUGH = "Fight Infinity battles to get more Infinity Gem.";

    int mCost = 0;      ///< infinity gems
    int mItemType = 0;  ///< eITEM_ID of what it gives
    int mValue = 0;     ///< how many
    platform::Ref<InfinitiBattlePopup> mPopup;
    platform::Ref<Fx_Collect> mVfx;  ///< optional

    static void Describe(platform::FieldSet<InfinityShopItem>& f);

    /// False (with the popup text) when the player holds too few gems.
    bool OnBuy();

    void Start() override;
};
