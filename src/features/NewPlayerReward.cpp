// The seven-day gift: the day index, the claims and the screen.
#include "features/NewPlayerReward.h"

#include "features/DailyRenewal.h"
#include "features/FeatureLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Clock.h"
#include "platform/io/Preferences.h"
#include "profile/GlobalDefine.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "widgets/MenuUIComponet.h"

namespace GameFeatures {
namespace {

using platform::DateTime;
using platform::GameObject;
using platform::Preferences;

// Gives a new player one fixed reward per UTC day for seven days, counted from the first login.
// The login date and the claimed flags are kept in the preferences, and the static methods decide
// from those and the clock, so the screen, its day widgets and the menu button follow the same
// rules. A tap on a widget goes through Claim, which accepts today's index alone, then rolls the
// counter and refreshes the screen. InitReward must run before Refresh, because it gives each
// widget its day, reward and link to the screen.
std::string ClaimKey(int day) {
    return NewPlayerReward::CLAIM_KEY_PREFIX + std::to_string(day);
}

/// The latest date on or before `today` whose UTC day of the year is `dayOfYear`, for a first login
/// stored only as a day number.
DateTime DateOfDayNumber(int dayOfYear, const DateTime& today) {
    DateTime probe = today;
    // 366 probes cover a full leap year. On day 3 of the year after a leap year, a stored 364 is
    // met five steps back: 2, 1, 366, 365, 364.
    for (int back = 0; back < 366; ++back) {
        if (probe.DayOfYear() == dayOfYear) return probe;
        probe.mUnixSeconds -= 86400;
    }
    // Reached when no probed day matches, as with 0, or 366 when the span holds no leap day. The
    // gift then starts today.
    return today;
}

/// The first login, fixed at the first call.
DateTime FirstLogin(const DateTime& now) {
    // The full date wins when it can be read, and the day number is then ignored.
    if (std::optional<DateTime> stored =
            DateTime::FromText(Preferences::GetString(NewPlayerReward::FIRST_DATE_KEY)))
        return *stored;
    DateTime first = now;
    if (Preferences::HasKey(NewPlayerReward::FIRST_DAY_KEY))
        first = DateOfDayNumber(Preferences::GetInt(NewPlayerReward::FIRST_DAY_KEY), now);
    // Both keys are written from the same date, so the next call finds the text above and the
    // first login no longer moves.
    Preferences::SetInt(NewPlayerReward::FIRST_DAY_KEY, first.DayOfYear());
    Preferences::SetString(NewPlayerReward::FIRST_DATE_KEY, first.ToText());
    return first;
}

}  // namespace

std::array<RewardItem, NewPlayerReward::DAYS> NewPlayerReward::RewardTable() {
    // The position is the day index, and Claim pays from here. If DAYS grew without new entries,
    // the added days would silently get id -1 and quantity 0.
    return {RewardItem{playerProfile::ITEM_COIND, 200}, RewardItem{playerProfile::ITEM_COIND, 300},
            RewardItem{playerProfile::ITEM_CASH, 50},   RewardItem{playerProfile::ITEM_COIND, 600},
            RewardItem{playerProfile::ITEM_CASH, 150},  RewardItem{playerProfile::ITEM_COIND, 1500},
            RewardItem{playerProfile::ITEM_CASH, 350}};
}

int NewPlayerReward::CheckReward() {
    const DateTime now = platform::Clock::Current().UtcNow();
    // Calendar days count, not spans of 24 hours: after a first login at 23:00 UTC, day 1 begins
    // an hour later.
    const std::int64_t days = WholeDaysBetween(FirstLogin(now), now);
    if (days < 0) return -1;
    // Ten days give 7, the value that means the gift is over; capping first also keeps the cast to
    // int in range.
    return days > DAYS ? DAYS : static_cast<int>(days);
}

bool NewPlayerReward::IsClaimed(int day) {
    return Preferences::GetInt(ClaimKey(day)) == 1;
}

bool NewPlayerReward::IsTodayClaimable() {
    const int day = CheckReward();
    // The range is tested first, since CheckReward can return -1 or 7, which are not days of the
    // gift.
    return day >= 0 && day < DAYS && !IsClaimed(day);
}

bool NewPlayerReward::Claim(int day) {
    // The bounds protect the table index below. Comparing with today means a missed day is lost:
    // on index 3, the gift of index 2 is refused even if it was not claimed.
    if (day < 0 || day >= DAYS || day != CheckReward() || IsClaimed(day)) return false;
    const RewardItem reward = RewardTable()[static_cast<std::size_t>(day)];
    // Marked before the payment, so a second call for the same day is already refused.
    Preferences::SetInt(ClaimKey(day), 1);
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    profile.GetInventoryProfile().AddItem(reward.mRewardId, reward.mNumber);
    profile.SaveProfile();
    return true;
}

// ---- DailyReward -------------------------------------------------------------------------------------

void DailyReward::Describe(platform::FieldSet<DailyReward>& f) {
    f.Field("mDayTxt", &DailyReward::mDayTxt)
        .Field("mIcon", &DailyReward::mIcon)
        .Field("mAmountTxt", &DailyReward::mAmountTxt)
        .Field("mCheckObj", &DailyReward::mCheckObj)
        .Field("mHighlightObj", &DailyReward::mHighlightObj)
        .Field("mClaimBtn", &DailyReward::mClaimBtn);
}

void DailyReward::InitReward(const RewardItem& item, int day) {
    mDay = day;
    mReward = item;
    if (platform::ui::Text* text = mDayTxt.Get()) text->mText = "Day " + std::to_string(day + 1);
    if (platform::ui::Text* text = mAmountTxt.Get()) text->mText = std::to_string(item.mNumber);
    if (platform::ui::Image* icon = mIcon.Get()) icon->mSprite = RewardIconPath(item.mRewardId);
    // InitReward runs on each opening; the id check keeps one tap from calling the listener
    // several times.
    if (platform::ui::Button* claim = mClaimBtn.Get(); claim && mClaimId == 0)
        mClaimId = claim->AddListener([this] { OnPlayerRewarded(); });
}

void DailyReward::OnPlayerRewarded() {
    // The widget may be out of date, for example when the screen stayed open past midnight UTC, so
    // Claim decides again and a refusal changes nothing here.
    if (!NewPlayerReward::Claim(mDay)) return;
    RollCounter(GetWorld(), mReward.mRewardId, mReward.mNumber);
    // Shows the check mark and disables the button that was just used.
    if (NewPlayerReward* screen = mScreen.Get()) screen->Refresh();
}

void DailyReward::SetHighlight(bool on) {
    platform::SetShown(mHighlightObj, on);
    // The highlight and the tap go together, so a day that is not highlighted cannot be tapped.
    if (platform::ui::Button* claim = mClaimBtn.Get()) claim->mInteractable = on;
}

void DailyReward::SetUIChecked(bool on) {
    platform::SetShown(mCheckObj, on);
}

void DailyReward::OnDestroy() {
    // The listener captures this, so it must not outlive the widget.
    if (platform::ui::Button* claim = mClaimBtn.Get(); claim && mClaimId != 0)
        claim->RemoveListener(mClaimId);
    mClaimId = 0;
}

// ---- NewPlayerReward ---------------------------------------------------------------------------------

void NewPlayerReward::Describe(platform::FieldSet<NewPlayerReward>& f) {
    f.Field("mRewardContentObj", &NewPlayerReward::mRewardContentObj)
        .Field("mStatusTxt", &NewPlayerReward::mStatusTxt)
        .Field("mPopupNode", &NewPlayerReward::mPopupNode);
}

void NewPlayerReward::Start() {
    // OnEnter calls this on each opening; a set id means the close button is already wired.
    if (mCloseId != 0) return;
    if (auto* close = platform::ComponentOn<platform::ui::Button>(
            platform::FindDescendant(GetGameObject(), "CloseBtn")))
        mCloseId = close->AddListener([this] { OnExit(); });
}

void NewPlayerReward::InitReward() {
    const auto table = RewardTable();
    mListReward.assign(table.begin(), table.end());
    GameObject* content = mRewardContentObj.Get();
    const int count = content ? content->GetTransform().ChildCount() : 0;
    // A missing container gives no turns, and children past the seventh are ignored.
    for (int i = 0; i < count && i < DAYS; ++i) {
        auto* widget = platform::ChildAt(content, i)->GetComponent<DailyReward>();
        if (!widget) continue;
        // This link is how a claimed day reaches Refresh.
        widget->mScreen.Reset(this);
        widget->InitReward(mListReward[static_cast<std::size_t>(i)], i);
    }
}

void NewPlayerReward::Refresh() {
    // Read once, so the widgets and the status line agree even if the day turns during the loop.
    const int today = CheckReward();
    GameObject* content = mRewardContentObj.Get();
    const int count = content ? content->GetTransform().ChildCount() : 0;
    for (int i = 0; i < count && i < DAYS; ++i) {
        auto* widget = platform::ChildAt(content, i)->GetComponent<DailyReward>();
        if (!widget) continue;
        const bool claimed = IsClaimed(i);
        widget->SetUIChecked(claimed);
        // On index 2, a claimed day 0 shows its check, a missed day 1 shows neither mark, and day
        // 2 is highlighted until it is claimed.
        widget->SetHighlight(i == today && !claimed);
    }
    std::string status;
    // The two cases outside the seven days come first, so IsClaimed is asked about a real day.
    if (today < 0) {
        status = "Your gifts start on the day you first played";
    } else if (today >= DAYS) {
        status = "The welcome gifts are over";
    } else if (IsClaimed(today)) {
        status = "Day " + std::to_string(today + 1) + " claimed: come back tomorrow";
    } else {
        // The 7 is part of the text and does not follow DAYS.
        status = "Day " + std::to_string(today + 1) + " of 7: tap today's gift";
    }
    if (platform::ui::Text* text = mStatusTxt.Get()) text->mText = status;
}

void NewPlayerReward::OnEnter() {
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnEnter();
    } else {
        GetGameObject().SetActive(true);
    }
    Start();
    InitReward();
    Refresh();
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_RTL,
                                     E_JUMP_IN, nullptr);
}

void NewPlayerReward::OnExit() {
    // The exit animation may outlast the screen; the Ref turns null then, and the callback does
    // nothing.
    platform::Ref<NewPlayerReward> self(this);
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_RTL,
                                     E_JUMP_OUT, [self] {
                                         if (NewPlayerReward* screen = self.Get()) {
                                             screen->HideRoot();
                                             ReturnToMainMenu(screen->GetWorld());
                                         }
                                     });
}

void NewPlayerReward::HideRoot() {
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnExit();
    } else {
        GetGameObject().SetActive(false);
    }
}

}  // namespace GameFeatures

void NewPlayerRewardButton::Update() {
    // Asked on each update, so the button and badge follow the turn of the UTC day by themselves.
    // The first call also fixes the first login, so the seven days can start before the gift
    // screen is ever opened.
    const int day = GameFeatures::NewPlayerReward::CheckReward();
    const bool during = day >= 0 && day < GameFeatures::NewPlayerReward::DAYS;
    const bool waiting = during && !GameFeatures::NewPlayerReward::IsClaimed(day);
    // SetActive is called on a change alone, not on each update.
    if (platform::GameObject* button = mButton.Get(); button && button->ActiveSelf() != during)
        button->SetActive(during);
    if (platform::GameObject* badge = mBadge.Get(); badge && badge->ActiveSelf() != waiting)
        badge->SetActive(waiting);
}
