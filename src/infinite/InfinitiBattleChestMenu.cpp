// The chest menu: a dropped chest opened after a video, its coins and cash claimed, then back to the level.
#include "infinite/InfinitiBattleChestMenu.h"

#include "infinite/InfiniteRules.h"
#include "infinite/InfiniteScreens.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"
#include "widgets/Fx_Collect.h"

using platform::FindChild;
using platform::GameObject;
using platform::SetShown;

// The two rewards and the chest type are not listed, because OnEnter sets them at each opening.
void InfinitiBattleChestMenu::Describe(platform::FieldSet<InfinitiBattleChestMenu>& f) {
    f.Field("mChestImage", &InfinitiBattleChestMenu::mChestImage)
        .Field("mOpenBtn", &InfinitiBattleChestMenu::mOpenBtn)
        .Field("mSkipBtn", &InfinitiBattleChestMenu::mSkipBtn)
        .Field("mClaimBtn", &InfinitiBattleChestMenu::mClaimBtn)
        .Field("mRewarCanvas", &InfinitiBattleChestMenu::mRewarCanvas)
        .Field("mTextTitle", &InfinitiBattleChestMenu::mTextTitle)
        .Field("ListChestImg", &InfinitiBattleChestMenu::ListChestImg)
        .Field("mInfinitiBattleMng", &InfinitiBattleChestMenu::mInfinitiBattleMng)
        .Field("mProfileInve", &InfinitiBattleChestMenu::mProfileInve)
        .Field("mCoinVfx", &InfinitiBattleChestMenu::mCoinVfx)
        .Field("mCashVfx", &InfinitiBattleChestMenu::mCashVfx);
}

void InfinitiBattleChestMenu::Start() {
    Bind();
}

// Called from both Start and OnEnter, since the menu may be opened before its Start has run. The
// flag keeps the button actions from being attached a second time.
void InfinitiBattleChestMenu::Bind() {
    if (mBound) return;
    mBound = true;
    infiniteScreens::OnClick(mOpenBtn.Get(), [this] { OnOpen(); });
    infiniteScreens::OnClick(mSkipBtn.Get(), [this] { OnSkip(); });
    infiniteScreens::OnClick(mClaimBtn.Get(), [this] { OnClaim(); });
}

// Resets the state left by an earlier chest, then draws the reward and fills in its texts at once,
// while the reward canvas is still hidden. The video therefore only reveals amounts that are
// already fixed; opening draws nothing new.
void InfinitiBattleChestMenu::OnEnter(int level, int chestType) {
    Bind();
    // An unknown kind becomes a normal chest: 3 or -1 turns into 0. TITLES, OPENED_TITLES and the
    // reward draw all rely on the value being 0, 1 or 2.
    mChestType = chestType < 0 || chestType > 2 ? 0 : chestType;
    mOpened = false;
    mClaiming = false;
    mWatching = false;
    mVisible = true;
    GetGameObject().SetActive(true);
    SetShown(mChestImage, true);
    const auto kind = static_cast<std::size_t>(mChestType);
    // The picture list is filled from outside and may be shorter than three, so its size is
    // checked; the image then keeps the sprite it had.
    if (auto* image = mChestImage ? mChestImage->GetComponent<platform::ui::Image>() : nullptr;
        image && kind < ListChestImg.size()) {
        image->mSprite = ListChestImg[kind];
    }
    SetShown(mRewarCanvas, false);
    SetShown(mClaimBtn, false);
    SetShown(mOpenBtn, true);
    SetShown(mSkipBtn, true);
    const infiniteRules::ChestReward reward =
        infiniteRules::DrawChestReward(platform::Random::Shared(), level, mChestType);
    mCoinReward = reward.coins;
    mCashReward = reward.cash;
    infiniteScreens::SetText(mTextTitle.Get(), TITLES[kind]);
    GameObject* canvas = mRewarCanvas.Get();
    infiniteScreens::SetText(infiniteScreens::TextOn(FindChild(canvas, "Coin/CoinTxt")),
                             std::to_string(mCoinReward));
    infiniteScreens::SetText(infiniteScreens::TextOn(FindChild(canvas, "Cash/CashTxt")),
                             std::to_string(mCashReward));
}

void InfinitiBattleChestMenu::OnOpen() {
    if (!mVisible || mOpened || mWatching) return;
    // When no video is ready the call returns false, so mWatching stays false and the player can
    // press open again after the popup.
    mWatching = infiniteScreens::PlayRewardedVideo(*this, [this](bool earned) { OnAdsCallback(earned, 1); });
}

void InfinitiBattleChestMenu::OnAdsCallback(bool watched, int value) {
    (void)value;
    mWatching = false;
    // Skipping is still possible while the video is pending, so the answer may arrive after the
    // menu was closed; it is then ignored.
    if (!mVisible || mOpened) return;
    // A video that does not pay closes the menu, and the chest is gone without a reward.
    if (!watched) {
        OnExit();
        return;
    }
    // Set before the delay, so another press on open during those 0.2 seconds does not ask for a
    // second video.
    mOpened = true;
    Invoke(&InfinitiBattleChestMenu::ShowOpened, OPEN_DELAY);
}

void InfinitiBattleChestMenu::ShowOpened() {
    GameFeatures::AnalyticsMng::Instance().LogEvent(GameFeatures::analyticsEvent::INFINITY_OPEN_CHEST,
                                                    GameFeatures::analyticsEvent::PARAM_CHEST_TYPE,
                                                    mChestType);
    infiniteScreens::SetText(mTextTitle.Get(), OPENED_TITLES[static_cast<std::size_t>(mChestType)]);
    SetShown(mChestImage, false);
    SetShown(mOpenBtn, false);
    SetShown(mSkipBtn, false);
    SetShown(mRewarCanvas, true);
    SetShown(mClaimBtn, true);
}

// Needs an opened chest and works once per opening: mClaiming blocks a second press, which would
// otherwise schedule a second payment, and also blocks skipping until Pay has run.
void InfinitiBattleChestMenu::OnClaim() {
    if (!mVisible || !mOpened || mClaiming) return;
    mClaiming = true;
    infiniteScreens::PlayCollect(mCoinVfx.Get());
    infiniteScreens::PlayCollect(mCashVfx.Get());
    SetShown(mClaimBtn, false);
    Invoke(&InfinitiBattleChestMenu::Pay, CLAIM_DELAY);
}

// Runs CLAIM_DELAY after the claim, leaving time for the collect effects. The inventory is
// credited and saved before the counters roll, and the exit comes last because it hides the menu
// and returns control to the mode.
void InfinitiBattleChestMenu::Pay() {
    playerProfile::Inventory& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    inventory.AddItem(playerProfile::ITEM_COIND, mCoinReward);
    inventory.AddItem(playerProfile::ITEM_CASH, mCashReward);
    // Saved at once: a run closed before the next save would otherwise lose what it paid.
    playerProfile::PlayerProfile::Instance().SaveProfile();
    GameObject* counters = infiniteScreens::Counters(GetWorld(), mProfileInve);
    infiniteScreens::CountUp(counters, playerProfile::ITEM_COIND, mCoinReward);
    infiniteScreens::CountUp(counters, playerProfile::ITEM_CASH, mCashReward);
    OnExit();
}

void InfinitiBattleChestMenu::OnSkip() {
    // Leaving now would cancel the pending Pay, and the claimed coins and cash would be lost.
    if (mClaiming) return;
    OnExit();
}

// The single way out for skipping, an unpaid video and a finished claim. The visibility check
// makes sure the mode hears of the exit once per opening, even if this is called again.
void InfinitiBattleChestMenu::OnExit() {
    if (!mVisible) return;
    mVisible = false;
    // Drops a ShowOpened or Pay still waiting, so it cannot act on a menu that is closed or
    // already showing the next chest.
    CancelInvoke();
    GetGameObject().SetActive(false);
    if (InfinitiGameMng* mode = mInfinitiBattleMng.Get()) mode->OnChestMenuExit();
}
