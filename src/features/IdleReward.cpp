// The idle reward popup and the chest that opens it.
#include "features/IdleReward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/FeatureLinks.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/fx/Figure.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "services/AdsServiceMng.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"
#include "widgets/MenuUIComponet.h"
#include "widgets/PopupMng.h"

namespace {

using platform::ui::SetText;

using platform::GameObject;

// Pays coins and cash for the hours since a stored start time, at a rate set by the player's star
// total, and runs the popup that shows and claims them. The start is kept as text in the
// preferences; opening the popup sets it if absent, CaculateReward copies it into mPreviousTime,
// and the refreshes and the claim compute from that copy. A claim, plain or after a video, pays
// into the profile, moves both starts to now and closes the popup by timed calls. The chest plays
// its opening as a routine, then asks the main menu for the popup.
int EarnedStars() {
    return playerProfile::PlayerProfile::Instance().GetTotalBattleSaveStar();
}

platform::DateTime Now() {
    return platform::Clock::Current().UtcNow();
}

// Writes the preference alone. An open popup computes from mPreviousTime, so whoever moves the
// start while it is open must update that copy too, as ClaimReward does.
void StoreStart(const platform::DateTime& time) {
    platform::Preferences::SetString(IdleRewardMenu::TIME_KEY, time.ToText());
}

}  // namespace

void IdleRewardMenu::Describe(platform::FieldSet<IdleRewardMenu>& f) {
    f.Field("mPopupNode", &IdleRewardMenu::mPopupNode)
        .Field("mTotalStar", &IdleRewardMenu::mTotalStar)
        .Field("mCoinEarnTxt", &IdleRewardMenu::mCoinEarnTxt)
        .Field("mCashEarnTxt", &IdleRewardMenu::mCashEarnTxt)
        .Field("mCoinRewar", &IdleRewardMenu::mCoinRewar)
        .Field("mCashRewar", &IdleRewardMenu::mCashRewar)
        .Field("mClaimBtn", &IdleRewardMenu::mClaimBtn)
        .Field("mx4Btn", &IdleRewardMenu::mx4Btn)
        .Field("mFx_Coin", &IdleRewardMenu::mFx_Coin)
        .Field("mFx_Cash", &IdleRewardMenu::mFx_Cash)
        .Field("mProfileInve", &IdleRewardMenu::mProfileInve);
}

// ---- Rules -------------------------------------------------------------------------------------------

IdleAmounts IdleRewardMenu::Amounts(int totalStars, double hours) {
    // The negated test also catches NaN, which a plain hours <= 0.0 would let through.
    if (!(hours > 0.0)) return {};
    // The hourly rate in single precision, then the hours in double precision, then truncation.
    const float coinRate = STAR_TO_COIN * static_cast<float>(totalStars);
    const float cashRate = STAR_TO_CASH * static_cast<float>(totalStars);
    // 30 stars over 10.5 hours: 240 coins/h gives 2520, and 4.5 cash/h gives 47.25, cut to 47.
    const double coins = std::trunc(hours * static_cast<double>(coinRate));
    const double cash = std::trunc(hours * static_cast<double>(cashRate));
    // The clamp comes before the cast because converting a double outside int's range is
    // undefined. At 100 stars coins grow by 800 an hour and stop at 30000 after 37.5 hours.
    return {static_cast<int>(std::clamp(coins, 0.0, static_cast<double>(MAX_COIN))),
            static_cast<int>(std::clamp(cash, 0.0, static_cast<double>(MAX_CASH)))};
}

std::optional<platform::DateTime> IdleRewardMenu::ReadStartTime() {
    const std::string stored = platform::Preferences::GetString(TIME_KEY, NOT_STARTED);
    // The default makes a missing key and a stored "null" read alike: the clock has not started.
    if (stored == NOT_STARTED) return std::nullopt;
    const platform::DateTime now = Now();
    const std::optional<platform::DateTime> start = platform::DateTime::FromText(stored);
    if (!start) {
        platform::log::Warn("idle reward: \"" + stored + "\" is not a time; the clock starts again now");
        StoreStart(now);
        return now;
    }
    // The result is positive when the start lies after now. A start 30 hours ahead is replaced;
    // one 5 hours ahead is kept, and Amounts gives nothing until the clock has passed it.
    if (platform::DateTime::HoursBetween(now, *start) > MAX_HOURS_AHEAD) {
        platform::log::Warn("idle reward: the start " + stored +
                            " lies far ahead of the clock; it starts again now");
        StoreStart(now);
        return now;
    }
    return start;
}

std::string IdleRewardMenu::CashRateText(int totalStars) {
    char rate[32];
    // Rounding touches the text alone: 1 star reads "0.2/h", while Amounts still counts with 0.15.
    std::snprintf(rate, sizeof rate, "%.1f",
                  static_cast<double>(STAR_TO_CASH * static_cast<float>(totalStars)));
    return "Cash earn: " + std::string(rate) + "/h";
}

IdleAmounts IdleRewardMenu::Gathered() const {
    const std::optional<platform::DateTime> start =
        mPreviousTime == NOT_STARTED ? std::nullopt : platform::DateTime::FromText(mPreviousTime);
    if (!start) return {};
    // The star total is read at each call, so today's rate applies to the whole span, including
    // hours that passed before the latest stars were won.
    return Amounts(EarnedStars(), platform::DateTime::HoursBetween(*start, Now()));
}

// ---- The popup ---------------------------------------------------------------------------------------

void IdleRewardMenu::Start() {
    // OnEnter calls this on each opening, so the check keeps the buttons from getting a second set
    // of listeners.
    if (!mWiring.empty()) return;
    Wire(mClaimBtn.Get(), &IdleRewardMenu::ClaimNow);
    Wire(mx4Btn.Get(), &IdleRewardMenu::ClaimByPlayAds);
    Wire(platform::ComponentOn<platform::ui::Button>(platform::FindDescendant(GetGameObject(), "CloseBtn")),
         &IdleRewardMenu::OnExit);
}

void IdleRewardMenu::Wire(platform::ui::Button* button, void (IdleRewardMenu::*action)()) {
    // The listener captures this, so its id is kept for OnDestroy to remove it. A button that was
    // not found is skipped.
    if (button) mWiring.push_back({button, button->AddListener([this, action] { (this->*action)(); })});
}

void IdleRewardMenu::OnDestroy() {
    for (Wiring& w : mWiring) {
        // A button may be gone before this component; its Ref then gives null and there is nothing
        // to remove.
        if (platform::ui::Button* button = w.button.Get()) button->RemoveListener(w.id);
    }
    mWiring.clear();
}

void IdleRewardMenu::OnEnter() {
    Start();
    // The last claim left this true, and ClaimReward would refuse to pay on this opening.
    mClosing = false;
    // Must come before CaculateReward, which needs a start to count from. The very first opening
    // starts the clock here and so shows zero.
    if (!ReadStartTime()) StoreStart(Now());
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnEnter();
    } else {
        GetGameObject().SetActive(true);
    }
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_LTR,
                                     E_JUMP_IN, nullptr);
    SetText(mTotalStar.Get(), std::to_string(EarnedStars()));
    CaculateReward();
    if (Fx_Collect* cash = mFx_Cash.Get()) cash->SetTarget(1);
    if (Fx_Collect* coin = mFx_Coin.Get()) coin->SetTarget(0);
    // Without this, opening again with no OnExit in between would leave two refresh timers
    // running, or a claim's delayed OnExit that shuts the new popup.
    CancelInvoke();
    // Refreshes fall at 5, 15, 25 seconds and so on after opening.
    InvokeRepeating([this] { UpdateRealTime(); }, FIRST_REFRESH, REFRESH_EVERY);
    // RewardAdsCallback hides this button, so each opening has to bring it back.
    platform::SetShown(mx4Btn ? &mx4Btn->GetGameObject() : nullptr, true);
}

void IdleRewardMenu::CaculateReward() {
    const std::optional<platform::DateTime> start = ReadStartTime();
    // ReadStartTime has already replaced a broken value by now, so the copy is either a valid time
    // or NOT_STARTED.
    mPreviousTime = start ? start->ToText() : NOT_STARTED;
    const int stars = EarnedStars();
    SetText(
        mCoinEarnTxt.Get(),
        "Coin earn: " + std::to_string(static_cast<int>(STAR_TO_COIN * static_cast<float>(stars))) + "/h");
    SetText(mCashEarnTxt.Get(), CashRateText(stars));
    const IdleAmounts gathered = Gathered();
    SetText(mCoinRewar.Get(), "x" + std::to_string(gathered.mCoins));
    SetText(mCashRewar.Get(), "x" + std::to_string(gathered.mCash));
    // One of the two is enough. With 1 star the first coin takes 7.5 minutes but the first cash
    // over 6.5 hours; with no stars the buttons stay off.
    SetButtons(gathered.mCoins != 0 || gathered.mCash != 0);
}

void IdleRewardMenu::SetButtons(bool enabled) {
    if (platform::ui::Button* claim = mClaimBtn.Get()) claim->mInteractable = enabled;
    if (platform::ui::Button* video = mx4Btn.Get()) video->mInteractable = enabled;
}

void IdleRewardMenu::UpdateRealTime() {
    // Works from the copied start and leaves the buttons alone, so a refresh cannot switch them
    // back on while a video is pending.
    const IdleAmounts gathered = Gathered();
    SetText(mCoinRewar.Get(), "x" + std::to_string(gathered.mCoins));
    SetText(mCashRewar.Get(), "x" + std::to_string(gathered.mCash));
}

void IdleRewardMenu::ClaimByPlayAds() {
    GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
    // A missing service counts as no video. The buttons keep their state, so the plain claim stays
    // available.
    if (!ads || !ads->IsRewardAdsReady()) {
        if (PopupMng* popups = PopupMng::Instance())
            popups->ShowPopup(NO_VIDEO_TEXT, MessagePopup::POPUP_CONFIRM, nullptr, nullptr);
        return;
    }
    // Blocks a second tap while the video is pending; RewardAdsCallback settles the buttons
    // afterwards.
    SetButtons(false);
    ads->ShowRewardVideoForReward(*this, VIDEO_GRANT_DELAY,
                                  [this](bool earned) { RewardAdsCallback(earned); });
}

void IdleRewardMenu::RewardAdsCallback(bool status) {
    // Hidden until the popup opens again, whether or not the video paid.
    platform::SetShown(mx4Btn ? &mx4Btn->GetGameObject() : nullptr, false);
    if (status) {
        ClaimReward(true);
    } else {
        // An unpaid video still lets the player take the plain amounts: this recomputes them and
        // enables the claim button again if there is anything to take.
        CaculateReward();
    }
}

void IdleRewardMenu::ClaimReward(bool isAdsReward) {
    // The popup stays up for two seconds after a claim; this stops a late tap or video callback
    // from paying again in that time.
    if (mClosing) return;
    // Computed anew, so the payment can be slightly above the amounts last drawn.
    IdleAmounts paid = Gathered();
    // The doubling comes after the caps, so a video claim can pay up to 60000 coins and 2000 cash.
    if (isAdsReward) paid = {paid.mCoins * VIDEO_MULTIPLIER, paid.mCash * VIDEO_MULTIPLIER};
    mTotalCoin = paid.mCoins;
    mTotalCash = paid.mCash;
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    profile.GetInventoryProfile().AddItem(playerProfile::ITEM_COIND, paid.mCoins);
    profile.GetInventoryProfile().AddItem(playerProfile::ITEM_CASH, paid.mCash);
    GameFeatures::AnalyticsMng::Instance().LogEvent(GameFeatures::analyticsEvent::IDLE_REWARD, "RewardCoin",
                                                    paid.mCoins);
    profile.SaveProfile();
    SetText(mCoinRewar.Get(), "x0");
    SetText(mCashRewar.Get(), "x0");
    // The clock restarts at the claim, so the same hours never pay twice.
    const platform::DateTime now = Now();
    // The copy has to move along with the preference, or Gathered would go on counting the hours
    // just paid.
    mPreviousTime = now.ToText();
    StoreStart(now);
    SetButtons(false);
    mClosing = true;
    if (Fx_Collect* cash = mFx_Cash.Get(); cash && paid.mCash > 0) cash->PlayEffect();
    if (Fx_Collect* coin = mFx_Coin.Get(); coin && paid.mCoins > 0) coin->PlayEffect();
    // Stops the refreshes. It has to stand before the two calls below, since it would cancel them
    // as well.
    CancelInvoke();
    // The amounts are captured by value because this runs after ClaimReward has returned. They are
    // already saved, so closing within the first second drops the counter roll but not the
    // payment.
    Invoke(
        [this, paid] {
            if (paid.mCoins > 0)
                GameFeatures::RollCounter(GetWorld(), playerProfile::ITEM_COIND, paid.mCoins);
            if (paid.mCash > 0) GameFeatures::RollCounter(GetWorld(), playerProfile::ITEM_CASH, paid.mCash);
        },
        COUNTER_DELAY);
    Invoke([this] { OnExit(); }, EXIT_DELAY);
}

void IdleRewardMenu::OnExit() {
    // Also drops the delayed OnExit of a claim, so closing by hand does not play the exit twice.
    CancelInvoke();
    // The transition ends later, when the popup may be destroyed; the Ref then gives null and the
    // callback does nothing.
    platform::Ref<IdleRewardMenu> self(this);
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_LTR,
                                     E_JUMP_OUT, [self] {
                                         if (IdleRewardMenu* popup = self.Get()) {
                                             popup->HideRoot();
                                             GameFeatures::ReturnToMainMenu(popup->GetWorld());
                                         }
                                     });
}

void IdleRewardMenu::HideRoot() {
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnExit();
    } else {
        GetGameObject().SetActive(false);
    }
}

// ---- The chest ---------------------------------------------------------------------------------------

void IdleChestCtrl::OnOpen() {
    if (platform::Animator* anim = GetGameObject().GetComponent<platform::Animator>())
        anim->SetTrigger("Open");
    mOpen = true;
    // Opening again restarts the delays instead of running two routines that would each bring up
    // the popup.
    if (mOpening != 0) StopCoroutine(mOpening);
    mOpening = StartCoroutine(Opening());
}

platform::Routine IdleChestCtrl::Opening() {
    co_await platform::WaitForSeconds{BURST_DELAY};
    if (platform::ParticleEffect* burst = mOpenVFX.Get()) burst->Play();
    co_await platform::WaitForSeconds{POPUP_DELAY};
    // Cleared before the menu is called, so an OnClose reached from that call does not stop the
    // routine it is running in. The popup comes 0.7 seconds after OnOpen.
    mOpening = 0;
    GameObject* menu = mMainMenu.Get();
    // The search includes inactive objects, as the menu may be hidden at this moment.
    if (!menu) menu = GetWorld().FindIncludingInactive("MainCanVas/MainMenu");
    if (auto* port = menu ? menu->GetComponent<GameFeatures::MainMenuPort>() : nullptr)
        port->OnOpenIdleReward();
}

void IdleChestCtrl::OnClose() {
    if (!mOpen) return;
    mOpen = false;
    // A chest shut during its opening must not bring up the popup afterwards.
    if (mOpening != 0) StopCoroutine(mOpening);
    mOpening = 0;
    if (platform::Animator* anim = GetGameObject().GetComponent<platform::Animator>())
        anim->SetTrigger("Close");
}

void IdleChestCtrl::Update() {
    // The drawing follows the lid: open from the moment it starts to lift until it has shut again.
    auto* figure = GetGameObject().GetComponent<platform::Figure>();
    const platform::Animator* anim = GetGameObject().GetComponent<platform::Animator>();
    if (!figure) return;
    // Without an animator there is no lid state to ask, so mOpen decides.
    const bool lidUp = anim ? (anim->IsName("Opening") || anim->IsName("Open")) : mOpen;
    const char* kind = lidUp ? "chest_open" : "chest";
    if (figure->mKind != kind) figure->mKind = kind;
}
