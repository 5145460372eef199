// The reward path: its steps, the items of both tracks, their claims and the screen.
#include "features/RewardPath.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "features/FeatureLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/RectTransform.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "profile/RecordReader.h"
#include "widgets/MenuUIComponet.h"

namespace GameFeatures {

using Json = nlohmann::ordered_json;

// Reads the steps of a two-track reward path from a JSON resource, builds a normal and a gold item
// for each step, and pays an item once when the star total reaches its requirement.
// RewardPathSystem holds the parsed steps, RewardPathMenu turns them into objects once, and each
// opening updates the locks and the bar from the current stars. The status in the config is a
// starting point that a claim recorded in the profile overrides. InitReward must have loaded a
// usable config before the menu can build; until then, each opening tries again.
std::optional<RewardPathSession> RewardPathSessionFromText(std::string_view text, std::string* problem) {
    std::string error;
    const std::optional<Json> doc = platform::json::ParseChecked(text, &error);
    if (!doc || !doc->is_object() || !(*doc)["mListItem"].is_array()) {
        // The caller may pass no place for the reason. Text that did not parse gives the parser's
        // message, and text of another shape gives the fixed one.
        if (problem) *problem = doc ? "no \"mListItem\" list" : error;
        return std::nullopt;
    }
    RewardPathSession session;
    session.mSesionId = playerProfile::IntOrZero(*doc, "mSesionId");
    for (const Json& step : (*doc)["mListItem"]) {
        // An entry that is not an object is dropped and the rest of the path is kept.
        if (!step.is_object()) continue;
        RewardPathItemConfig item;
        item.mID = playerProfile::IntOrZero(step, "mID");
        // Numbers out of range are pulled in rather than rejected: 5 becomes 2 and -1 becomes 0.
        item.mStatus = std::clamp(playerProfile::IntOrZero(step, "mStatus"), 0, 2);
        item.mInvenItemId = playerProfile::IntOrZero(step, "mInvenItemId");
        // Without the floor, a negative count would reach AddItem as a negative quantity at the
        // claim.
        item.mNumberOfItem = std::max(0, playerProfile::IntOrZero(step, "mNumberOfItem"));
        // A negative requirement becomes 0, which any player has reached.
        item.mStarRequire = std::max(0, playerProfile::IntOrZero(step, "mStarRequire"));
        session.mListItem.push_back(item);
    }
    return session;
}

RewardPathSystem& RewardPathSystem::Instance() {
    // Built at the first call and shared from then on, so the menu sees the config that InitReward
    // loaded.
    static RewardPathSystem instance;
    return instance;
}

void RewardPathSystem::InitReward() {
    const std::optional<std::string> text = platform::Resources::LoadText(CONFIG_RESOURCE);
    // Stands as the reason when the resource has no text; the parser overwrites it when there is
    // text it cannot use.
    std::string problem = "missing";
    // The result is assigned even on failure, so a failed reload also drops a config loaded
    // earlier.
    mSessionConfig = text ? RewardPathSessionFromText(*text, &problem) : std::nullopt;
    if (!mSessionConfig) {
        platform::log::Error("reward path " + std::string(CONFIG_RESOURCE) + " unusable: " + problem);
    }
}

int RewardPathSystem::GetMaxStarRequire() const {
    // Stays 0 when there is no config or the list is empty.
    int most = 0;
    if (mSessionConfig) {
        for (const RewardPathItemConfig& step : mSessionConfig->mListItem)
            most = std::max(most, step.mStarRequire);
    }
    return most;
}

}  // namespace GameFeatures

namespace {

using platform::GameObject;
using platform::SetShown;

int Stars() {
    return playerProfile::PlayerProfile::Instance().GetTotalBattleSaveStar();
}

}  // namespace

// ---- RewardPathItem ----------------------------------------------------------------------------------

void RewardPathItem::Describe(platform::FieldSet<RewardPathItem>& f) {
    f.Field("mType", &RewardPathItem::mType)
        .Field("mItemIcon", &RewardPathItem::mItemIcon)
        .Field("mValueTxt", &RewardPathItem::mValueTxt)
        .Field("mLockObj", &RewardPathItem::mLockObj)
        .Field("mCheckedObj", &RewardPathItem::mCheckedObj)
        .Field("mForgroundObj", &RewardPathItem::mForgroundObj)
        .Field("CoinSprite", &RewardPathItem::CoinSprite)
        .Field("CashSprite", &RewardPathItem::CashSprite);
}

platform::ui::Button* RewardPathItem::ClaimButton() const {
    // Looked up by name at each call rather than stored, so callers have to handle a null result.
    return platform::ComponentOn<platform::ui::Button>(
        platform::FindChild(const_cast<GameObject*>(&GetGameObject()), "MainItem"));
}

void RewardPathItem::Init(int id, int status, int itemId, int value, int require) {
    mID = id;
    mStatus = status;
    mInvenItemId = itemId;
    mNumberOfItem = value;
    mStarRequire = require;
    // The profile has the last word: a step claimed earlier stays claimed whatever status the
    // config gives.
    if (playerProfile::PlayerProfile::Instance().IsRewardPathItemClaimed(ClaimKey()))
        mStatus = GameFeatures::STATUS_CLAIMED;
    if (platform::ui::Text* text = mValueTxt.Get()) text->mText = std::to_string(value);
    platform::ui::Button* claim = ClaimButton();
    // The id check keeps a repeated Init from adding a second listener.
    if (claim && mClaimId == 0) mClaimId = claim->AddListener([this] { OnClaimed(); });
    if (mStatus == GameFeatures::STATUS_CLAIMED) {
        ShowClaimed();
    } else {
        SetShown(mCheckedObj, false);
        // This lock follows the config. Build calls OnUpdateStatus right after Init, which
        // replaces it with the comparison against the player's stars.
        SetShown(mLockObj, mStatus == GameFeatures::STATUS_CLOCK);
    }
    if (platform::ui::Image* icon = mItemIcon.Get()) {
        // Every item shows its own icon, so a step of books does not look like coins.
        if (itemId == playerProfile::ITEM_CASH) {
            icon->mSprite = CashSprite;
        } else if (itemId == playerProfile::ITEM_COIND) {
            icon->mSprite = CoinSprite;
        } else {
            icon->mSprite = GameFeatures::RewardIconPath(itemId);
        }
    }
}

void RewardPathItem::ShowClaimed() {
    // OnUpdateStatus leaves claimed items alone, so the gold cover has to be removed here as well.
    if (mType == TYPE_GOLD) SetShown(mForgroundObj, false);
    SetShown(mLockObj, false);
    SetShown(mCheckedObj, true);
    if (platform::ui::Button* claim = ClaimButton()) claim->mInteractable = false;
}

void RewardPathItem::OnUpdateStatus(int totalPlayerStar) {
    // Going on would hide the check mark and could enable the button of an item already paid.
    if (mStatus == GameFeatures::STATUS_CLAIMED) return;
    // Exactly enough stars count: 20 stars open a step that needs 20. The result drives the lock
    // and the button but is not stored in mStatus, which is why OnClaimed compares the stars
    // itself.
    const bool reached = totalPlayerStar >= mStarRequire;
    SetShown(mLockObj, !reached);
    SetShown(mCheckedObj, false);
    if (platform::ui::Button* claim = ClaimButton()) claim->mInteractable = reached;
    // The gold track is open to every player.
    if (mType == TYPE_GOLD) SetShown(mForgroundObj, false);
}

void RewardPathItem::OnClaimed() {
    if (mStatus == GameFeatures::STATUS_CLAIMED) return;
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    // The button's state is the gate; a claim past it before the stars are there pays nothing.
    if (profile.GetTotalBattleSaveStar() < mStarRequire || profile.IsRewardPathItemClaimed(ClaimKey()))
        return;
    // Set before the payment, so a second tap stops at the first line of this method.
    mStatus = GameFeatures::STATUS_CLAIMED;
    ShowClaimed();
    profile.GetInventoryProfile().AddItem(mInvenItemId, mNumberOfItem);
    // Recorded before the save, so one save holds both the items and the claim. Without the
    // record, Init would offer the step again the next time the menu is built.
    profile.ClaimRewardPathItem(ClaimKey());
    profile.SaveProfile();
    GameFeatures::RollCounter(GetWorld(), mInvenItemId, mNumberOfItem);
}

void RewardPathItem::OnDestroy() {
    // The button is a child object and may already be gone, in which case there is no listener
    // left to remove.
    if (platform::ui::Button* claim = ClaimButton(); claim && mClaimId != 0) claim->RemoveListener(mClaimId);
    mClaimId = 0;
}

// ---- RewardPathMenu ----------------------------------------------------------------------------------

void RewardPathMenu::Describe(platform::FieldSet<RewardPathMenu>& f) {
    f.Field("mNormalPath", &RewardPathMenu::mNormalPath)
        .Field("mGoldPath", &RewardPathMenu::mGoldPath)
        .Field("mStarPath", &RewardPathMenu::mStarPath)
        .Field("mSliderBar", &RewardPathMenu::mSliderBar)
        .Field("mProcessTxt", &RewardPathMenu::mProcessTxt)
        .Field("mPopupNode", &RewardPathMenu::mPopupNode)
        .Field("mNormalTemplate", &RewardPathMenu::mNormalTemplate)
        .Field("mGoldTemplate", &RewardPathMenu::mGoldTemplate)
        .Field("mStarTemplate", &RewardPathMenu::mStarTemplate);
}

void RewardPathMenu::Start() {
    // Stands before the close button check, so a menu that found no config at first can still
    // build on a later opening.
    Build();
    if (mCloseId != 0) return;
    if (auto* close = platform::ComponentOn<platform::ui::Button>(
            platform::FindDescendant(GetGameObject(), "CloseBtn")))
        mCloseId = close->AddListener([this] { OnExit(); });
}

void RewardPathMenu::Build() {
    if (mBuilt) return;
    const GameFeatures::RewardPathSession* session =
        GameFeatures::RewardPathSystem::Instance().GetSessionConfig();
    // mBuilt is still false here, which is what allows the later attempt.
    if (!session) return;
    // Set before the loop; a second run would add every step to the tracks again.
    mBuilt = true;
    const int stars = Stars();
    int most = 0;
    for (const GameFeatures::RewardPathItemConfig& step : session->mListItem) {
        const auto make = [&](const std::string& templ, GameObject* parent, int type, int quantity) {
            GameObject* object = platform::Resources::Instantiate(templ, parent);
            auto* item = object ? object->GetComponent<RewardPathItem>() : nullptr;
            // Leaves the lambda alone: a template that fails costs one item, while the other track
            // and the star marker are still made.
            if (!item) return;
            // Has to come before Init, because Init may call ShowClaimed, which treats the gold
            // track differently.
            item->mType = type;
            item->Init(step.mID, step.mStatus, step.mInvenItemId, quantity, step.mStarRequire);
            item->OnUpdateStatus(stars);
        };
        make(mNormalTemplate, mNormalPath.Get(), TYPE_NORMAL, step.mNumberOfItem);
        // The multiplied quantity is stored in the gold item, so its label, its payment and its
        // counter roll all use the same number.
        make(mGoldTemplate, mGoldPath.Get(), TYPE_GOLD, step.mNumberOfItem * RewardPathItem::GOLD_MULTIPLIER);
        if (GameObject* marker = platform::Resources::Instantiate(mStarTemplate, mStarPath.Get())) {
            if (auto* text = marker->GetComponentInChildren<platform::ui::Text>(true))
                text->mText = std::to_string(step.mStarRequire);
        }
        most = std::max(most, step.mStarRequire);
    }
    // ShowProgress uses this as the end of the bar and in its text, so it is set first.
    mTotalReqireStar = most;
    ShowProgress(stars);
    // FitBar copies the height of mStarPath, so it runs after a delay rather than in the call that
    // has just added the markers.
    Invoke([this] { FitBar(); }, BAR_FIT_DELAY);
}

void RewardPathMenu::ShowProgress(int stars) {
    if (platform::ui::Slider* bar = mSliderBar.Get()) {
        // The range is set before the value, so the value is applied to the new range. With 50
        // stars on a path ending at 200, the bar gets 50 of 200.
        bar->SetMaxValue(static_cast<float>(mTotalReqireStar));
        bar->SetValue(static_cast<float>(stars));
    }
    // The text is not capped: 250 stars on that path read "250/200".
    if (platform::ui::Text* text = mProcessTxt.Get())
        text->mText = std::to_string(stars) + "/" + std::to_string(mTotalReqireStar);
}

void RewardPathMenu::FitBar() {
    GameObject* ruler = mStarPath.Get();
    platform::ui::Slider* bar = mSliderBar.Get();
    auto* rulerRect = ruler ? ruler->GetComponent<platform::ui::RectTransform>() : nullptr;
    auto* barRect = bar ? bar->GetGameObject().GetComponent<platform::ui::RectTransform>() : nullptr;
    // Without the star column's rectangle there is no height to copy; a missing bar, by contrast,
    // still lets the content be resized.
    if (!rulerRect) return;
    if (barRect) barRect->mSizeDelta.y = rulerRect->mSizeDelta.y;
    // The scrolled content holds the three columns side by side and is as tall as they are.
    platform::Transform* content = ruler->GetTransform().Parent();
    auto* contentRect =
        content ? content->GetGameObject().GetComponent<platform::ui::RectTransform>() : nullptr;
    // The height goes to the parent too, so the scrolled area covers the whole path.
    if (contentRect) contentRect->mSizeDelta.y = rulerRect->mSizeDelta.y;
}

void RewardPathMenu::UpdateUI() {
    const int stars = Stars();
    // Either track may be unset, and children without a RewardPathItem are passed over.
    for (GameObject* track : {mNormalPath.Get(), mGoldPath.Get()}) {
        if (!track) continue;
        for (GameObject* child : track->GetTransform().Children()) {
            if (auto* item = child->GetComponent<RewardPathItem>()) item->OnUpdateStatus(stars);
        }
    }
    ShowProgress(stars);
}

void RewardPathMenu::OnEnter() {
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnEnter();
    } else {
        GetGameObject().SetActive(true);
    }
    // The first opening with a config builds the items here. Later ones find them in place, so
    // UpdateUI has to bring in the stars won since.
    Start();
    UpdateUI();
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_LTR,
                                     E_JUMP_IN, nullptr);
}

void RewardPathMenu::OnExit() {
    // The callback runs when the animation ends, and the Ref lets it notice that the menu was
    // destroyed meanwhile.
    platform::Ref<RewardPathMenu> self(this);
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_LTR,
                                     E_JUMP_OUT, [self] {
                                         if (RewardPathMenu* screen = self.Get()) {
                                             screen->HideRoot();
                                             GameFeatures::ReturnToMainMenu(screen->GetWorld());
                                         }
                                     });
}

void RewardPathMenu::HideRoot() {
    // Mirrors OnEnter: a root opened through MenuUIComponet is closed through it, and otherwise
    // the object is switched off directly.
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnExit();
    } else {
        GetGameObject().SetActive(false);
    }
}
