// Helpers of the infinite mode's screens: buttons, texts, popups, currency counters, rewarded video.
#include "infinite/InfiniteScreens.h"

#include "campaign/CampaignLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/Fx_Collect.h"
#include "widgets/UpdateInventory.h"

namespace infiniteScreens {

using platform::GameObject;

// A null text is skipped, so callers may hand over the result of TextOn or an unset reference
// without checking it first.
void SetText(platform::ui::Text* text, const std::string& value) {
    if (text) text->mText = value;
}

platform::ui::Text* TextOn(GameObject* object) {
    return object ? object->GetComponentInChildren<platform::ui::Text>(true) : nullptr;
}

// The popup is looked up anew on each call, so no pointer to it is kept from one scene to the
// next.
void ShowConfirm(platform::World& world, const std::string& text) {
    if (auto* popup = platform::FindComponentOn<MessagePopup>(world, "PopupMng")) {
        popup->ShowPopup(text, MessagePopup::POPUP_CONFIRM);
        return;
    }
    platform::log::Info("infinite: " + text);
}

// The tag search runs only when the given reference is empty. The result can be null, which
// CountUp accepts.
GameObject* Counters(platform::World& world, const platform::Ref<GameObject>& given) {
    if (GameObject* widget = given.Get()) return widget;
    return world.FindWithTag("PlayerInventory");
}

// The player's inventory is not changed here: InfinitiBattleChestMenu::Pay adds the items first,
// then passes the same amounts on to the counters.
void CountUp(GameObject* counters, int itemId, int change) {
    if (auto* widget = counters ? counters->GetComponent<UpdateInventory>() : nullptr)
        widget->UpdateResource(itemId, change);
}

void PlayCollect(Fx_Collect* effect) {
    if (effect) effect->PlayEffect();
}

// True means only that the video was requested; whether it pays is known when `grant` runs. After
// false, `grant` is dropped without being called.
bool PlayRewardedVideo(platform::Component& owner, GameFeatures::RewardGrant grant) {
    GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
    if (!ads || !ads->IsRewardAdsReady()) {
        ShowConfirm(owner.GetWorld(), NO_ADS);
        return false;
    }
    ads->ShowRewardVideoForReward(owner, 0.0f, std::move(grant));
    return true;
}

}  // namespace infiniteScreens
