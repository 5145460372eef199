// The pre-battle booster offer and the button side of each offered booster.
#include "campaign/BoosterSystemCtrl.h"

#include <string>

#include "campaign/CampaignLinks.h"
#include "campaign/GamePlay.h"
#include "platform/core/Document.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "services/AdsServiceMng.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"

namespace {

using platform::GameObject;

// Finds the object by name even while it is inactive. The result is null when the object or its
// component is absent, and ApplyBoost then skips handing the booster over.
GamePlay* FindGamePlay(platform::World& world) {
    GameObject* object = world.FindIncludingInactive("GamePlay");
    return object ? object->GetComponent<GamePlay>() : nullptr;
}

// Does nothing when the player object or its component is absent, so the end of a reward video
// needs no music in the scene.
void ResumeMusic(platform::World& world) {
    GameObject* object = world.FindIncludingInactive("BgMusicPlayer");
    if (auto* music = object ? object->GetComponent<BattleMusicPlayer>() : nullptr) music->ResumseSound();
}

}  // namespace

// The names given here are the keys of the fields in the scene data, so a field cannot be renamed
// on one side only. mCurrentType is left out because it is running state, set by GenRandomItem.
void BoosterSystemCtrl::Describe(platform::FieldSet<BoosterSystemCtrl>& f) {
    f.Field("mBoosterList", &BoosterSystemCtrl::mBoosterList)
        .Field("mListBoostUI", &BoosterSystemCtrl::mListBoostUI)
        .Field("mBoosterIcon", &BoosterSystemCtrl::mBoosterIcon)
        .Field("mRefreshBtn", &BoosterSystemCtrl::mRefreshBtn)
        .Field("mplayBtn", &BoosterSystemCtrl::mplayBtn)
        .Field("TutorialStepChoosBoost", &BoosterSystemCtrl::TutorialStepChoosBoost)
        .Field("MOVE_RATE", &BoosterSystemCtrl::MOVE_RATE)
        .Field("DEF_Rate", &BoosterSystemCtrl::DEF_Rate)
        .Field("ATK_Rate", &BoosterSystemCtrl::ATK_Rate)
        .Field("ATK_SPD_Rate", &BoosterSystemCtrl::ATK_SPD_Rate)
        .Field("ARCHER_ATK_RATE", &BoosterSystemCtrl::ARCHER_ATK_RATE);
}

// The first offer is rolled here without charge; RefreshBoostItems takes coins for the later ones.
// Both buttons are optional.
void BoosterSystemCtrl::Start() {
    if (platform::ui::Button* refresh = mRefreshBtn.Get())
        refresh->AddListener([this] { RefreshBoostItems(); });
    GenRandomItem();
    if (platform::ui::Button* tutorial = TutorialStepChoosBoost.Get()) {
        // The offer is looked up at the click, not captured here, because each refresh replaces
        // the offered objects. The first one is taken and goes through the same path as a click on
        // its own button.
        tutorial->AddListener([this] {
            const std::vector<BoosterItemCtrl*> offered = OfferedBoosters();
            if (offered.empty()) return;
            if (auto* button = offered.front()->GetGameObject().GetComponent<BoosterItemButton>())
                button->OnBoostSlected();
        });
    }
}

// The thresholds are cumulative and tested from the smallest up, so they must rise in this order:
// a threshold below an earlier one leaves its type no rolls. With the defaults, 0 to 4 gives
// archer range, 5 to 14 attack speed, 15 to 39 attack, 40 to 64 defence and 65 to 98 move speed. A
// roll of 15 fails "< 15" and so is attack.
int BoosterSystemCtrl::TypeOfRoll(int roll) const {
    const float r = static_cast<float>(roll);
    if (r < ARCHER_ATK_RATE) return BOOST_ARCHER_RANGE;
    if (r < ATK_SPD_Rate) return BOOST_ATK_SPD;
    if (r < ATK_Rate) return BOOST_ATK;
    if (r < DEF_Rate) return BOOST_DEF;
    return BOOST_MOVE_SPD;
}

// Replaces the offer with another type than the current one, in both strengths. Rolls that repeat
// the current type are thrown away, so the other types come up more often than their thresholds
// alone suggest.
void BoosterSystemCtrl::GenRandomItem() {
    // Thresholds set so that one type covers every roll would repeat it forever: the attempts are bounded.
    constexpr int MAX_ATTEMPTS = 1000;
    int type = mCurrentType;
    // If every attempt repeats the type, the loop ends with it unchanged and the same type is
    // offered again.
    for (int attempt = 0; type == mCurrentType && attempt < MAX_ATTEMPTS; ++attempt) {
        type = TypeOfRoll(platform::Random::Shared().Range(0, RATE_ROLL_LIMIT));
    }
    mCurrentType = type;
    if (GameObject* holder = mListBoostUI.Get()) {
        for (GameObject* child : holder->GetTransform().Children()) GetWorld().Destroy(*child);
    }
    // Low goes in before high: OfferedBoosters reports them in child order, and the tutorial
    // button takes the front one.
    AddOffer(type, BOOST_LEVEL_LOW);
    AddOffer(type, BOOST_LEVEL_HIGH);
}

// Clones the template into the holder and switches the copy on, whatever the template's own active
// state. Without a matching template that strength is simply missing from the offer.
void BoosterSystemCtrl::AddOffer(int type, int level) {
    BoosterItemCtrl* templ = GetBooster(type, level);
    GameObject* holder = mListBoostUI.Get();
    if (!templ || !holder) return;
    if (GameObject* copy = platform::document::Clone(templ->GetGameObject(), holder)) copy->SetActive(true);
}

// Returns the first template that matches both values. The result is the shared template, not an
// offered copy, so callers clone it before changing anything.
BoosterItemCtrl* BoosterSystemCtrl::GetBooster(int type, int level) const {
    for (const platform::Ref<BoosterItemCtrl>& templ : mBoosterList) {
        BoosterItemCtrl* t = templ.Get();
        if (t && t->mBoostType == type && t->mBoostLevel == level) return t;
    }
    platform::log::Debug("booster: no template of type " + std::to_string(type) + " and level " +
                         std::to_string(level));
    return nullptr;
}

std::vector<BoosterItemCtrl*> BoosterSystemCtrl::OfferedBoosters() const {
    std::vector<BoosterItemCtrl*> offered;
    GameObject* holder = mListBoostUI.Get();
    if (!holder) return offered;
    for (GameObject* child : holder->GetTransform().Children()) {
        auto* item = child->GetComponent<BoosterItemCtrl>();
        // Boosters of the previous offer can still hang under the holder while they wait for
        // destruction; they must not count as offered.
        if (item && !child->IsDestroying()) offered.push_back(item);
    }
    return offered;
}

// Closes the choice: the menu gives way to the play button and the icon. GamePlay receives the
// offered item itself, which the hidden menu still holds, and not the icon made from the template.
void BoosterSystemCtrl::ApplyBoost(BoosterItemCtrl& item) {
    SetVisibleBoostMenu(false);
    if (GameObject* play = mplayBtn.Get()) play->SetActive(true);
    ShowIcon(item);
    if (GamePlay* gamePlay = FindGamePlay(GetWorld())) gamePlay->SetBooster(&item);
}

// Clones the whole template but keeps only its first child as the icon. The template must
// therefore have its picture as child 0; without children no icon appears.
void BoosterSystemCtrl::ShowIcon(const BoosterItemCtrl& item) {
    BoosterItemCtrl* templ = GetBooster(item.mBoostType, item.mBoostLevel);
    GameObject* holder = mBoosterIcon.Get();
    if (!templ || !holder) return;
    GameObject* copy = platform::document::Clone(templ->GetGameObject(), holder);
    if (!copy) return;
    if (copy->GetTransform().ChildCount() > 0) {
        GameObject& icon = copy->GetTransform().GetChild(0)->GetGameObject();
        icon.GetTransform().SetParent(&holder->GetTransform(), false);
        // Scale and position are set after the move, so they are relative to the icon holder and
        // drop the layout the icon had inside the template.
        icon.GetTransform().SetLocalScale({ICON_SCALE, ICON_SCALE, 1.0f});
        icon.GetTransform().SetLocalPosition({});
        if (auto* rect = icon.GetComponent<platform::ui::RectTransform>()) rect->mAnchoredPosition = {};
        icon.SetActive(true);
        // For a high booster the icon's second child is hidden; the count check keeps icons with
        // fewer children valid.
        if (item.mBoostLevel == BOOST_LEVEL_HIGH && icon.GetTransform().ChildCount() > 1) {
            icon.GetTransform().GetChild(1)->GetGameObject().SetActive(false);
        }
    }
    // The rest of the copy leaves the holder at once, so the icon is its only child from now on.
    copy->SetActive(false);
    copy->GetTransform().SetParent(nullptr, false);
    GetWorld().Destroy(*copy);
}

void BoosterSystemCtrl::RefreshBoostItems() {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    // Exactly 300 coins is enough and leaves 0; with 299 nothing is charged and the offer stays as
    // it is.
    if (profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_COIND) >= REFRESH_COST) {
        profile.GetInventoryProfile().AddItem(playerProfile::ITEM_COIND, -REFRESH_COST);
        // The payment is saved before the new offer is rolled.
        profile.SaveProfile();
        GenRandomItem();
        return;
    }
    if (platform::ui::Button* refresh = mRefreshBtn.Get()) refresh->mInteractable = false;
    GameObject* popups = GetWorld().FindIncludingInactive("PopupMng");
    if (auto* popup = popups ? popups->GetComponent<MessagePopup>() : nullptr) {
        popup->ShowPopup("You don't have enough coin.", MessagePopup::POPUP_CONFIRM);
    }
}

// Switches the holder's parent, so everything else on the menu appears and disappears together
// with the two offers.
void BoosterSystemCtrl::SetVisibleBoostMenu(bool visible) {
    GameObject* holder = mListBoostUI.Get();
    platform::Transform* menu = holder ? holder->GetTransform().Parent() : nullptr;
    if (menu) menu->GetGameObject().SetActive(visible);
}

// Undoes the visible part of ApplyBoost: icon away, play button hidden, menu back. The offer is
// not rolled again, so the same two boosters return.
void BoosterSystemCtrl::RestartGame() {
    if (GameObject* holder = mBoosterIcon.Get(); holder && holder->GetTransform().ChildCount() > 0) {
        // Removing child 0 is enough because ShowIcon leaves the icon as the holder's only child.
        GetWorld().Destroy(holder->GetTransform().GetChild(0)->GetGameObject());
    }
    if (GameObject* play = mplayBtn.Get()) play->SetActive(false);
    SetVisibleBoostMenu(true);
}

// ---- BoosterItemButton -----------------------------------------------------------------------------

BoosterItemCtrl* BoosterItemButton::Item() const {
    return GetGameObject().GetComponent<BoosterItemCtrl>();
}

// Availability is read once, here; a video that becomes ready later does not change a button
// already shown.
void BoosterItemButton::Start() {
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>()) {
        button->AddListener([this] { OnBoostSlected(); });
    }
    ShowAvailability();
}

// With a video ready, either strength can be clicked. Otherwise, or without an advertising
// manager, only the high booster is locked and covered; the low one costs no video and is left
// alone.
void BoosterItemButton::ShowAvailability() {
    BoosterItemCtrl* item = Item();
    if (!item) return;
    auto* button = GetGameObject().GetComponent<platform::ui::Button>();
    GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
    if (ads && ads->IsRewardAdsReady()) {
        if (button) button->mInteractable = true;
        if (GameObject* cover = item->mDisablePanel.Get()) cover->SetActive(false);
    } else if (item->mBoostLevel == BOOST_LEVEL_HIGH) {
        if (button) button->mInteractable = false;
        if (GameObject* cover = item->mDisablePanel.Get()) cover->SetActive(true);
    }
}

// Applies a low booster at once. A high one only starts the video, and the grant comes later
// through ShowAdsCallback; without an advertising manager nothing happens.
void BoosterItemButton::OnBoostSlected() {
    BoosterItemCtrl* item = Item();
    if (!item) return;
    if (item->mBoostLevel != BOOST_LEVEL_HIGH) {
        ApplyBoost();
        return;
    }
    GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
    if (!ads) return;
    // The advertising manager outlives the battle scene: the answer finds this booster through a handle.
    platform::Ref<BoosterItemButton> self(this);
    ads->ShowRewardVideo([self](bool watched, int value) {
        if (BoosterItemButton* booster = self.Get()) booster->ShowAdsCallback(watched, value);
    });
}

void BoosterItemButton::ApplyBoost() {
    GameObject* system = GetWorld().FindIncludingInactive("BoosterSystem");
    auto* boosters = system ? system->GetComponent<BoosterSystemCtrl>() : nullptr;
    BoosterItemCtrl* item = Item();
    if (boosters && item) boosters->ApplyBoost(*item);
}

// Runs for a refused video too, because the delayed step also brings the music back. The answer is
// kept on the item, since the delayed method takes no arguments.
void BoosterItemButton::ShowAdsCallback(bool watched, int value) {
    (void)value;
    if (BoosterItemCtrl* item = Item()) item->mIsAdsReward = watched;
    Invoke(&BoosterItemButton::DoApplyBoostOnMainThread, APPLY_DELAY);
}

// Grants and logs the booster only when the video was watched; the music resumes in both cases.
void BoosterItemButton::DoApplyBoostOnMainThread() {
    BoosterItemCtrl* item = Item();
    if (item && item->mIsAdsReward) {
        GameFeatures::AnalyticsMng::Instance().LogEvent(GameFeatures::analyticsEvent::SELECT_HIGH_BOOST,
                                                        "BoostType", item->mBoostType);
        ApplyBoost();
    }
    ResumeMusic(GetWorld());
}
