// The currency counters: the current quantities at start and the roll from the shown value by a change.
#include "widgets/UpdateInventory.h"

#include <charconv>
#include <climits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/tween/Tween.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "widgets/SoundMng.h"

namespace {

/// The whole number a counter shows; 0 when it shows none.
int Shown(const platform::ui::Text& text) {
    // The initial 0 is the fallback: from_chars leaves value untouched when the text is empty,
    // does not start with a number, or holds one too large for int. Parsing stops at the first
    // character that is not a digit, so "250 x" gives 250.
    int value = 0;
    const std::string& s = text.mText;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

int SaturatedSum(int from, int change) {
    // Added in 64 bits because the int sum could overflow: 2147483647 + 5 is 2147483652 here and
    // is then cut back to 2147483647.
    const long long sum = static_cast<long long>(from) + change;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace

void UpdateInventory::OnEnable() {
    // Until Start has run, showing the quantities is left to Start.
    if (mStarted) ShowQuantities();
    // A non-zero id means the listener is already in place; a second subscription would apply each
    // change twice.
    if (mCounterHook != 0) return;
    // The listener captures a bare this, so OnDisable has to remove it before the component goes
    // away.
    mCounterHook = playerProfile::Inventory::CounterListeners().Subscribe(
        [this](int itemId, int number) { UpdateResource(itemId, number); });
}

void UpdateInventory::OnDisable() {
    if (mCounterHook == 0) return;
    playerProfile::Inventory::CounterListeners().Unsubscribe(mCounterHook);
    mCounterHook = 0;
}

void UpdateInventory::Start() {
    mStarted = true;
    ShowQuantities();
    platform::GameObject* player = GetWorld().Find("SoundPlayer");
    // Without a "SoundPlayer" object or its SoundMng the reference stays empty, and the counters
    // roll without sound.
    mSoundMng.Reset(player ? player->GetComponent<SoundMng>() : nullptr);
}

void UpdateInventory::ShowQuantities() {
    ShowQuantity(TxGold.Get(), playerProfile::ITEM_COIND);
    ShowQuantity(TxGem.Get(), playerProfile::ITEM_CASH);
    ShowQuantity(TxInifinityGem.Get(), playerProfile::ITEM_INFINITY_GEM);
}

void UpdateInventory::ShowQuantity(platform::ui::Text* text, int itemId) {
    if (!text) return;
    // A roll still under way would write its old end over the quantity.
    platform::Tween::KillTweensOf(text->GetGameObject());
    text->mText = std::to_string(
        playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(itemId));
}

void UpdateInventory::UpdateResource(int itemID, int newResource) {
    platform::ui::Text* text = nullptr;
    int soundKind = 0;
    const char* label = "Gem currentResource";
    switch (itemID) {
        case playerProfile::ITEM_COIND:
            text = TxGold.Get();
            label = "Gold currentResource";
            break;
        case playerProfile::ITEM_CASH:
            text = TxGem.Get();
            soundKind = 1;
            break;
        case playerProfile::ITEM_INFINITY_GEM:
            text = TxInifinityGem.Get();
            soundKind = 1;
            break;
        default:
            return;
    }
    // A counter that is not linked ends the call here, before the sound, so an unlinked infinity
    // gem text makes no noise either.
    if (!text) return;
    if (SoundMng* sound = mSoundMng.Get()) sound->PlayCollectSound(soundKind);
    const int from = Shown(*text);
    // newResource is added to the number on display: with "100" shown and a change of -30, the
    // roll goes from 100 to 70.
    const int to = SaturatedSum(from, newResource);
    platform::log::Debug(std::string(label) + std::to_string(from) +
                         "next rs :" + std::to_string(newResource));
    // The callbacks below run after this method has returned, so they hold a Ref and check it at
    // each write instead of keeping the raw pointer. Giving the tween the text's object as its
    // target is what lets ShowQuantity stop the roll through KillTweensOf.
    platform::Ref<platform::ui::Text> target(text);
    auto write = [target](int value) {
        if (platform::ui::Text* t = target.Get()) t->mText = std::to_string(value);
    };
    // The eased value is a float; the last step writes the exact total, which a float may not hold.
    platform::Tween::Value(
        static_cast<float>(from), static_cast<float>(to), ROLL_SECONDS,
        [write](float value) { write(static_cast<int>(value)); }, platform::Ease::OutQuad)
        .SetTarget(text->GetGameObject())
        .OnComplete([write, to] { write(to); });
}

platform::Vector3 UpdateInventory::GetTargetPosition(int itemId) const {
    const platform::Ref<platform::ui::Text>& counter = itemId == playerProfile::ITEM_CASH ? TxGem : TxGold;
    if (platform::ui::Text* text = counter.Get()) return text->GetTransform().Position();
    // With the chosen text not linked, the component's own position stands in, so callers get a
    // usable point either way.
    return GetTransform().Position();
}
