// The roulette screen: the spin, the wheel's motion, the reward popup and the video spins.
#include "features/RouleteMenu.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "features/FeatureLinks.h"
#include "features/Roulette.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Clock.h"
#include "platform/io/Log.h"
#include "platform/ui/Image.h"
#include "profile/GlobalDefine.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "services/AdsServiceMng.h"
#include "services/AnalyticsMng.h"
#include "widgets/BgMusicMng.h"
#include "widgets/MenuUIComponet.h"
#include "widgets/SoundMng.h"

namespace {

using platform::GameObject;
using platform::SetShown;

// Gives null for a missing object as well as for an index past the last text, so callers can pass
// an unbound part of the layout and test only the result.
platform::ui::Text* NthText(GameObject* object, std::size_t n) {
    if (!object) return nullptr;
    const auto texts = object->GetComponentsInChildren<platform::ui::Text>(true);
    return n < texts.size() ? texts[n] : nullptr;
}

// from_chars leaves the value alone when the text does not begin with a number or does not fit an
// int, so empty text reads as 0. It stops at the first non-digit: "12k" reads as 12.
int ParseAmount(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// May be null, so each caller tests it. The pointer leads to the system's own counters, and
// changing them through it takes effect at once; storing them needs a separate SaveData.
GameFeatures::RouletteConfig* Counters() {
    return GameFeatures::RouletteSystem::Instance().GetConfig();
}

}  // namespace

// mSoundMng is not registered here; Start fills it from the world.
void RouleteMenu::Describe(platform::FieldSet<RouleteMenu>& f) {
    f.Field("Circle", &RouleteMenu::Circle)
        .Field("listItem", &RouleteMenu::listItem)
        .Field("RewardPopup", &RouleteMenu::RewardPopup)
        .Field("SpinButton", &RouleteMenu::SpinButton)
        .Field("AdsButton", &RouleteMenu::AdsButton)
        .Field("AlarmIcon", &RouleteMenu::AlarmIcon)
        .Field("Fx_Gold_collect", &RouleteMenu::Fx_Gold_collect)
        .Field("Fx_Gem_collect", &RouleteMenu::Fx_Gem_collect)
        .Field("mInventory", &RouleteMenu::mInventory)
        .Field("mPopupNode", &RouleteMenu::mPopupNode);
}

// ---- Rules -------------------------------------------------------------------------------------------

int RouleteMenu::SectorOfDraw(int draw) {
    // The running sums are 9, 13, 16, 36, 42, 52, 70, 90. A draw of 14 passes 9 and 13 and stops
    // at 16, which is sector 2. Sector 0 takes draws 1 to 9 and also 91 to 99, so 18 draws of the
    // 99.
    int sum = 0;
    for (int i = 0; i < SECTORS; ++i) {
        sum += _mapingPercenRW[static_cast<std::size_t>(i)];
        if (sum >= draw) return i;
    }
    // The weights add up to 90: draws above fall back to the first sector.
    return 0;
}

int RouleteMenu::ScaledAmount(int baseAmount, int totalStars) {
    // Divided as floats, so part of a step counts too: base 5 with 25 stars raises by 2.5, cut to
    // 2, and gives 7. Integer division would give no raise below 50 stars.
    const float raise =
        static_cast<float>(totalStars) / static_cast<float>(STARS_PER_STEP) * static_cast<float>(baseAmount);
    return baseAmount + static_cast<int>(raise);
}

float RouleteMenu::WheelAngle(int startAngle, int finalAngle, float elapsed) {
    // Clamping the time keeps a late frame from turning the wheel past its final angle.
    const float s = std::clamp(elapsed / SPIN_SECONDS, 0.0f, 1.0f);
    // The curve is flat at both ends, so the wheel starts and stops softly. At 2 of 4 seconds s is
    // 0.5 and e is 0.5: a spin from 0 to 1935 shows 967.5.
    const float e = std::clamp(s * s * s * (s * (6.0f * s - 15.0f) + 10.0f), 0.0f, 1.0f);
    return static_cast<float>(startAngle) + static_cast<float>(finalAngle - startAngle) * e;
}

int RouleteMenu::GetRandomRW() {
    // Range leaves out its upper bound, hence the one added to reach DRAW_MAX.
    return SectorOfDraw(mDraws.Range(1, DRAW_MAX + 1));
}

namespace {

/// Roulette screens made so far: two made in the same second still draw differently.
std::uint64_t gScreensMade = 0;

}  // namespace

void RouleteMenu::RestartSeedCount() {
    gScreensMade = 0;
}

// Replaces any seed given earlier, so SeedDraws has an effect only after this has run.
void RouleteMenu::Awake() {
    // Not from the shared source: the battles' draws (chests, cards) stay as their seed makes them.
    mDraws.Seed(static_cast<std::uint64_t>(platform::Clock::Current().UtcNow().mUnixSeconds) *
                    0x9E3779B97F4A7C15ull +
                ++gScreensMade);
}

// ---- Lifecycle ---------------------------------------------------------------------------------------

GameObject* RouleteMenu::Sector(int index) const {
    return platform::ChildAt(listItem.Get(), index);
}

// Reached both from OnEnter and as the component's own start, so it must bear repeating: the
// scaling and the wiring each keep their own flag.
void RouleteMenu::Start() {
    ScaleAmountsOnce();
    if (mWired) return;
    mWired = true;
    GameObject* player = GetWorld().Find("SoundPlayer");
    mSoundMng.Reset(player ? player->GetComponent<SoundMng>() : nullptr);
    // Each listener is recorded with its button so that OnDestroy can take it off again.
    if (SpinButton) mWiring.push_back({SpinButton, SpinButton->AddListener([this] { Spin(); })});
    if (AdsButton) mWiring.push_back({AdsButton, AdsButton->AddListener([this] { WatchAds(); })});
    Wire("CloseBtn", &RouleteMenu::OnExit);
    Wire("CollectBtn", &RouleteMenu::ExitPopupRW);
}

// Finds the button by name below this object; when there is none, nothing is wired and the screen
// works without it.
void RouleteMenu::Wire(const char* name, void (RouleteMenu::*action)()) {
    auto* button =
        platform::ComponentOn<platform::ui::Button>(platform::FindDescendant(GetGameObject(), name));
    if (button) mWiring.push_back({button, button->AddListener([this, action] { (this->*action)(); })});
}

// The listeners hold a bare pointer to this screen, so they must be gone before it is. A button
// destroyed earlier reads as null and is skipped.
void RouleteMenu::OnDestroy() {
    for (Wiring& w : mWiring) {
        if (platform::ui::Button* button = w.button.Get()) button->RemoveListener(w.id);
    }
    mWiring.clear();
}

void RouleteMenu::ScaleAmountsOnce() {
    // The result is written over the text it was read from, so a second pass would scale it again:
    // 10 at 50 stars becomes 20, then 40.
    if (mAmountsScaled) return;
    mAmountsScaled = true;
    const int stars = playerProfile::PlayerProfile::Instance().GetTotalBattleSaveStar();
    for (int i = 0; i < SECTORS; ++i) {
        platform::ui::Text* amount = NthText(Sector(i), 0);
        if (amount) amount->mText = std::to_string(ScaledAmount(ParseAmount(amount->mText), stars));
    }
}

void RouleteMenu::OnEnter() {
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnEnter();
    } else {
        GetGameObject().SetActive(true);
    }
    // The amounts must be scaled and the buttons wired before the screen is shown.
    Start();
    InnitMenu();
    _isSpined = false;
    // The wheel reappears where the last spin left it.
    TurnWheel(static_cast<float>(_startAngle));
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_RTL,
                                     E_JUMP_IN, nullptr);
}

void RouleteMenu::OnExit() {
    // The wheel finishes first; a reward on show is taken on the way out rather than lost.
    if (_isStarted) return;
    if (mRewardWaiting) ExitPopupRW();
    // The callback runs when the slide ends, and the screen may be destroyed by then; the Ref then
    // gives null and nothing is touched.
    platform::Ref<RouleteMenu> self(this);
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_RTL,
                                     E_JUMP_OUT, [self] {
                                         if (RouleteMenu* screen = self.Get()) {
                                             screen->HideRoot();
                                             GameFeatures::ReturnToMainMenu(screen->GetWorld());
                                         }
                                     });
}

void RouleteMenu::HideRoot() {
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnExit();
    } else {
        GetGameObject().SetActive(false);
    }
}

// ---- Buttons -----------------------------------------------------------------------------------------

void RouleteMenu::InnitMenu() {
    platform::ui::Text* caption = NthText(SpinButton ? &SpinButton->GetGameObject() : nullptr, 0);
    if (caption) caption->mText = SPIN_TEXT;
    const GameFeatures::RouletteConfig* counters = Counters();
    const int free = counters ? counters->mFreeSpin : 0;
    const int earned = counters ? counters->mTotalSpin : 0;
    // A spin stays barred while the wheel turns and until the reward on show is collected. Without
    // counters both counts are 0, which bars it too.
    const bool canSpin = (free > 0 || earned > 0) && !_isStarted && !mRewardWaiting;
    if (SpinButton) SpinButton->mInteractable = canSpin;
    if (free > 0 || earned > 0) {
        if (platform::ui::Text* count = NthText(AlarmIcon.Get(), 0)) count->mText = std::to_string(earned);
        // The badge waits until the free spins are gone. With 1 free and 2 earned it is hidden
        // under the free caption; after the free spin it shows 2.
        SetShown(AlarmIcon, free == 0 && earned > 0);
        if (free > 0 && caption) caption->mText = FREE_SPIN_TEXT;
    } else {
        SetShown(AlarmIcon, false);
    }
    if (counters) {
        if (platform::ui::Text* videos = NthText(AdsButton ? &AdsButton->GetGameObject() : nullptr, 1))
            videos->mText =
                std::to_string(counters->mNumberAdsRemain) + "/" + std::to_string(counters->mMaxAds);
    }
    ShowVideoButton();
}

void RouleteMenu::ShowVideoButton() {
    const GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
    const GameFeatures::RouletteConfig* counters = Counters();
    if (platform::ui::Button* video = AdsButton.Get()) {
        video->mInteractable = ads && ads->IsRewardAdsReady() && counters && counters->mNumberAdsRemain > 0 &&
                               !_isStarted && !mRewardWaiting;
    }
}

void RouleteMenu::Spin() {
    if (_isStarted || mRewardWaiting) return;
    GameFeatures::RouletteConfig* counters = Counters();
    if (!counters || (counters->mFreeSpin <= 0 && counters->mTotalSpin <= 0)) return;
    _isStarted = true;
    _currentLerpRotationTime = 0.0f;
    const int turns = mDraws.Range(5, 7);
    const int sector = GetRandomRW();
    // The result is fixed before the wheel moves. Sector 3 with 5 turns gives 180 + 1800 = 1980.
    // The least value is 1800 and the rest angle is below 360, so the wheel always turns forward.
    _finalAngle = _sectorsAngles[static_cast<std::size_t>(sector)] + 360 * turns;
    // Used now, stored only when the reward is collected: a run killed mid-spin charges nothing.
    if (counters->mFreeSpin > 0) {
        // Free spins go before earned ones.
        --counters->mFreeSpin;
    } else {
        --counters->mTotalSpin;
    }
    InnitMenu();
}

void RouleteMenu::Update() {
    // A video may become ready while the screen is up.
    ShowVideoButton();
    if (!_isStarted) return;
    _currentLerpRotationTime += GetWorld().GetTime().DeltaTime();
    if (_currentLerpRotationTime >= SPIN_SECONDS) {
        _currentLerpRotationTime = SPIN_SECONDS;
        _isStarted = false;
        // Whole turns are dropped: 1980 becomes 180. The result equals one entry of _sectorsAngles
        // exactly, which RewardByAngle relies on.
        _startAngle = ((_finalAngle % 360) + 360) % 360;
        TurnWheel(static_cast<float>(_startAngle));
        RewardByAngle();
        return;
    }
    TurnWheel(WheelAngle(_startAngle, _finalAngle, _currentLerpRotationTime));
}

void RouleteMenu::TurnWheel(float degrees) {
    // Kept even without a wheel object, so CurrentAngle still follows the spin.
    mShownAngle = degrees;
    if (GameObject* wheel = Circle.Get())
        wheel->GetTransform().SetLocalEulerAngles({WHEEL_TILT, 0.0f, degrees});
}

void RouleteMenu::RewardByAngle() {
    for (int i = 0; i < SECTORS; ++i) {
        if (_sectorsAngles[static_cast<std::size_t>(i)] != _startAngle) continue;
        platform::ui::Text* amount = NthText(Sector(i), 0);
        // The prize is the scaled text on the sector, so what is paid matches what the player
        // sees; ExitPopupRW parses it back.
        _numberRW = amount ? amount->mText : "0";
        _rwID = _mapingItemID[static_cast<std::size_t>(i)];
        // Set even when no popup is bound; the reward then waits for the collect button or for
        // OnExit.
        mRewardWaiting = true;
        if (Popup_Reward* popup = RewardPopup.Get()) {
            popup->SetNumberRW("x" + _numberRW);
            popup->SetIcon(std::string(globalDefine::GlobalDefine::GetIconPathByID(_rwID)));
            popup->GetGameObject().SetActive(true);
        }
        break;
    }
    InnitMenu();
}

void RouleteMenu::ExitPopupRW() {
    if (!mRewardWaiting) return;
    // Cleared before paying, so a second press, or leaving the screen afterwards, pays nothing
    // more.
    mRewardWaiting = false;
    _isSpined = true;
    // This is where the spin used in Spin gets stored, together with the payout.
    GameFeatures::RouletteSystem::Instance().SaveData();
    const int amount = ParseAmount(_numberRW);
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    profile.GetInventoryProfile().AddItem(_rwID, amount);
    // Must follow AddItem, or the saved profile would lack the reward.
    profile.SaveProfile();
    GameFeatures::AnalyticsMng::Instance().LogUserPlayRolette(_rwID, amount);
    Fx_Collect* effect = _rwID == playerProfile::ITEM_CASH ? Fx_Gem_collect.Get() : Fx_Gold_collect.Get();
    if (effect) {
        effect->SetTarget(_rwID == playerProfile::ITEM_CASH ? 1 : 0);
        effect->PlayEffect();
    }
    // The delayed roll takes copies and so does not depend on the fields of a later win.
    const int item = _rwID;
    Invoke([this, item, amount] { GameFeatures::RollCounter(GetWorld(), item, amount); }, COUNTER_DELAY);
    platform::Ref<Popup_Reward> popup = RewardPopup;
    Invoke(
        [popup] {
            if (Popup_Reward* shown = popup.Get()) shown->GetGameObject().SetActive(false);
        },
        POPUP_HIDE_DELAY);
    InnitMenu();
}

void RouleteMenu::WatchAds() {
    platform::log::Debug("Watch ads");
    GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
    if (!ads || !ads->IsRewardAdsReady()) return;
    if (platform::ui::Button* video = AdsButton.Get()) video->mInteractable = false;
    ads->ShowRewardVideoForReward(*this, VIDEO_GRANT_DELAY,
                                  [this](bool earned) { OnRewardAdsCallback(earned, 1); });
}

// The reward number goes only to the log; a finished video always adds one spin.
void RouleteMenu::OnRewardAdsCallback(bool status, int reward) {
    platform::log::Debug("OnRewardAdsCallback -- " + std::to_string(status) + " " + std::to_string(reward));
    mIsAdsRewarded = status;
    GameFeatures::RouletteConfig* counters = Counters();
    // Testing the remaining videos here as well keeps the count from going below zero.
    if (mIsAdsRewarded && counters && counters->mNumberAdsRemain > 0) {
        --counters->mNumberAdsRemain;
        ++counters->mTotalSpin;
        GameFeatures::RouletteSystem::Instance().SaveData();
    }
    // Runs for a failed video too, as does resuming the music below, so the screen recovers either
    // way.
    InnitMenu();
    if (GameObject* music = GetWorld().Find("BgMusicPlayer")) {
        if (auto* player = music->GetComponent<BgMusicMng>()) player->ResumseSound();
    }
    mIsAdsRewarded = false;
}
