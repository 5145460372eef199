// The card pack screen: the opening task of a bought pack, its card entries, and the screen's own buttons.
#include "campaign/CardPackMenu.h"

#include "catalogue/ArmyConfig.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsMng.h"

namespace {

using platform::ChildAt;
using platform::ComponentOn;
using platform::FindDescendant;
using platform::SetShown;

using platform::GameObject;

}  // namespace

void CardPackMenu::Describe(platform::FieldSet<CardPackMenu>& f) {
    f.Field("chestAnim", &CardPackMenu::chestAnim)
        .Field("chestLayer", &CardPackMenu::chestLayer)
        .Field("rewardsLayer", &CardPackMenu::rewardsLayer)
        .Field("chectOpenVFX", &CardPackMenu::chectOpenVFX)
        .Field("rewardView", &CardPackMenu::rewardView)
        .Field("mRewardContent", &CardPackMenu::mRewardContent)
        .Field("mCardRewardPref", &CardPackMenu::mCardRewardPref)
        .Field("timeDelayDisplayR", &CardPackMenu::timeDelayDisplayR)
        .Field("listCardConfig", &CardPackMenu::listCardConfig)
        .Field("commonFrame", &CardPackMenu::commonFrame)
        .Field("RareFrame", &CardPackMenu::RareFrame)
        .Field("epicFrame", &CardPackMenu::epicFrame)
        .Field("legendFrame", &CardPackMenu::legendFrame);
}

// The two buttons are found by name below this object, so renaming them in the layout cuts them
// off from their handlers.
void CardPackMenu::Start() {
    if (auto* close = ComponentOn<platform::ui::Button>(FindDescendant(GetGameObject(), CLOSE_BUTTON))) {
        close->AddListener([this] { CloseMenu(); });
    }
    if (auto* close =
            ComponentOn<platform::ui::Button>(FindDescendant(GetGameObject(), CLOSE_REWARD_BUTTON))) {
        close->AddListener([this] { CloseRewardView(); });
    }
}

// Clears the mark of a running opening, so that BuyPackage accepts a purchase when the screen is
// shown again.
void CardPackMenu::OnDisable() {
    mOpening = 0;
}

// Shows the screen without the reward view, which may still be on from the last pack.
void CardPackMenu::OpenMenu() {
    GetGameObject().SetActive(true);
    SetShown(rewardView, false);
}

// Hides only the view. An opening in progress keeps its mark, so another purchase is refused until
// it ends.
void CardPackMenu::CloseRewardView() {
    SetShown(rewardView, false);
}

void CardPackMenu::CloseMenu() {
    GetGameObject().SetActive(false);
}

// Starts one opening at a time. mOpening is 0 when idle and holds the coroutine's id while a pack
// is dealt and listed; a purchase in that time is dropped, not queued.
void CardPackMenu::BuyPackage(int cardType, int curencyType, int cost) {
    if (mOpening != 0) {
        platform::log::Debug("card pack: a pack is still being opened; the purchase waits for none");
        return;
    }
    const std::string name = cardDraw::CardPackTypeName(cardType);
    GameFeatures::AnalyticsMng::Instance().LogEvent("BuyCard_" + name, name, cost);
    mOpening = StartCoroutine(OpenPackage(cardType, curencyType, cost));
}

// Clears the old entries, waits, then charges and deals the cards in one go, and finally shows
// them one by one. cardsReward is walked across the delays, so it must not be replaced while the
// routine runs; the check in BuyPackage keeps a second opening out.
platform::Routine CardPackMenu::OpenPackage(int cardType, int curencyType, int cost) {
    ClearEntries();
    SetShown(rewardView, true);
    SetShown(chestLayer, false);
    SetShown(rewardsLayer, true);
    // Up to the end of this wait nothing has been charged or dealt.
    co_await platform::Delay{timeDelayDisplayR};

    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    cardsReward = cardDraw::CountCards(
        cardDraw::PackCards(cardType, profile.mCurrentBattleID, listCardConfig, platform::Random::Shared()));
    // Only coins and cash are deducted; with any other currency type the pack is dealt without
    // touching the inventory here.
    if (curencyType == playerProfile::ITEM_COIND || curencyType == playerProfile::ITEM_CASH) {
        profile.GetInventoryProfile().AddItem(curencyType, -cost);
    }
    // Everything is dealt and saved before the list plays out, so closing the screen half-way loses
    // nothing that was paid for.
    for (const auto& [troopId, count] : cardsReward) profile.GetArmyProfile().AddCard(troopId, count);
    profile.SaveProfile();

    for (const auto& [troopId, count] : cardsReward) {
        AddCardEntry(troopId, count);
        // Spaces the entries out by the same delay as the opening wait: at 0.5 seconds, four
        // entries would take 2 seconds to play out.
        co_await platform::Delay{timeDelayDisplayR};
    }
    // Reached only after the last entry's delay; from here the next purchase is accepted.
    mOpening = 0;
}

void CardPackMenu::ClearEntries() {
    GameObject* content = mRewardContent.Get();
    if (!content) return;
    // Copied first: destroying detaches children from the list being walked.
    const std::vector<GameObject*> entries = content->GetTransform().Children();
    for (GameObject* entry : entries) {
        // Hidden as well as destroyed, so that old entries are out of sight before the new pack's
        // are added.
        entry->SetActive(false);
        GetWorld().Destroy(*entry);
    }
}

// Relies on the order of the prefab's children: 0 is the picture, 1 the count. A troop without a
// configuration keeps the prefab's picture but still shows its count.
void CardPackMenu::AddCardEntry(int troopId, int count) {
    GameObject* entry = platform::Resources::Instantiate(mCardRewardPref, mRewardContent.Get());
    if (!entry) return;
    entry->SetActive(true);
    SetCardFrame(troopId, *entry);
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    if (auto* picture = ComponentOn<platform::ui::Image>(ChildAt(*entry, 0)); picture && troop) {
        picture->mSprite = troop->GetSpritePath();
    }
    if (auto* number = ComponentOn<platform::ui::Text>(ChildAt(*entry, 1)))
        number->mText = std::to_string(count);
}

// The frame image is on the entry's root object, unlike the picture. When FrameOf gives no frame,
// the prefab's own stays.
void CardPackMenu::SetCardFrame(int troopId, GameObject& entry) const {
    const std::string* frame = cardDraw::FrameOf(troopId, commonFrame, RareFrame, epicFrame, legendFrame);
    if (auto* image = entry.GetComponent<platform::ui::Image>(); image && frame) image->mSprite = *frame;
}
