// The troops screen and its tiles.
#include "progression/TroopsMenu.h"

#include <string>

#include "catalogue/ArmyConfig.h"
#include "platform/core/Document.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "profile/ArmyRules.h"
#include "profile/PlayerProfile.h"
#include "progression/InitialTroopCtrl.h"
#include "progression/ProgressionRules.h"
#include "progression/ScreenSupport.h"
#include "progression/TroopDetailMenu.h"
#include "progression/TutorialPointer.h"

namespace {

using platform::ui::SetText;

using platform::ChildAt;
using platform::FindChild;
using platform::GameObject;
using platform::SetShown;
using playerProfile::PlayerProfile;

// Draws the troop list, the row of initial troops and the portal summary, and handles their
// buttons. TroopsMenu::OnEnter drives it all: the first opening clones one tile per troop, later
// ones only refresh those tiles, while the initial-troop row is rebuilt each time. A tile keeps
// little more than its troop id and reads the shared player profile and the catalogue whenever it
// is filled. Clicking a tile hides this screen and opens the detail screen, whose exit calls
// OnEnter again.
constexpr platform::Color UNTINTED{1.0f, 1.0f, 1.0f, 1.0f};

void SetSprite(const platform::Ref<platform::ui::Image>& image, const std::string& sprite) {
    if (platform::ui::Image* i = image.Get()) i->mSprite = sprite;
}

void Tint(GameObject* object, platform::Color color) {
    if (auto* image = platform::ComponentOn<platform::ui::Image>(object)) image->mColor = color;
}

/// Adds a click listener to the object's button; the id to keep, 0 without a button.
platform::Event<>::Id OnClick(GameObject& object, std::function<void()> action) {
    auto* button = object.GetComponent<platform::ui::Button>();
    return button ? button->AddListener(std::move(action)) : 0;
}

}  // namespace

// ---- One tile --------------------------------------------------------------------------------------

void TroopPreview::Describe(platform::FieldSet<TroopPreview>& f) {
    f.Field("mImage", &TroopPreview::mImage)
        .Field("mLevel", &TroopPreview::mLevel)
        .Field("mName", &TroopPreview::mName)
        .Field("mCost", &TroopPreview::mCost)
        .Field("mInforIcon", &TroopPreview::mInforIcon)
        .Field("mLockIcon", &TroopPreview::mLockIcon)
        .Field("mUpgradeable", &TroopPreview::mUpgradeable)
        .Field("mBottomImage", &TroopPreview::mBottomImage)
        .Field("mInvenIcon", &TroopPreview::mInvenIcon)
        .Field("mLockSprite", &TroopPreview::mLockSprite)
        .Field("mUnlockSprite", &TroopPreview::mUnlockSprite)
        .Field("mCoinSprite", &TroopPreview::mCoinSprite)
        .Field("mLockColor", &TroopPreview::mLockColor)
        .Field("mUnlockColor", &TroopPreview::mUnlockColor)
        .Field("mTroopId", &TroopPreview::mTroopId);
}

void TroopPreview::Start() {
    // An id of 0 means no listener yet, so a repeated call does not add a second one. The leading
    // :: picks the free helper, since the member OnClick would otherwise hide it.
    if (mClickId == 0) mClickId = ::OnClick(GetGameObject(), [this] { OnClick(); });
}

void TroopPreview::InitByID(int troopId) {
    mTroopId = troopId;
    Fill(true);
}

void TroopPreview::UpdateUI() {
    Fill(false);
}

// Shared by InitByID and UpdateUI. On the first fill a locked tile keeps the picture colour and
// cost text of its template; later refreshes set the tint and "Unlock".
void TroopPreview::Fill(bool firstTime) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const armyConfig::TroopConfig* config = armyConfig::ArmyConfig::Instance().GetTroopConfigById(mTroopId);
    const playerProfile::ArmyDefine* entry = profile.GetArmyProfile().GetArmyDefineById(mTroopId);
    SetSprite(mInvenIcon, mCoinSprite);
    // A missing entry counts as locked with no cards, the same as an entry at level 0.
    const bool unlocked = entry && entry->ArmyLevel > 0;
    if (unlocked) {
        const int level = entry->ArmyLevel;
        SetText(mLevel, std::to_string(level));
        SetShown(mInforIcon, true);
        SetShown(mLockIcon, false);
        // Takes off the tint that an earlier refresh gave this tile while the troop was still
        // locked.
        if (mImage) mImage->mColor = UNTINTED;
        // Despite its name, this text shows card progress: 3 cards at a level that asks for 10
        // read "3/10".
        SetText(mName,
                std::to_string(entry->_card) + "/" + std::to_string(playerProfile::TroopLevelUpCards(level)));
        // At the highest level the cost, the marker and the footer stay as they are.
        if (const std::optional<int> cost = playerProfile::TroopLevelUpCoins(mTroopId, level)) {
            SetText(mCost, std::to_string(*cost));
            // The same rule decides the upgrade button of the detail screen, so a marked tile
            // opens on a button that can be pressed.
            const bool ready = playerProfile::CanLevelUpTroop(profile.GetArmyProfile(),
                                                              profile.GetInventoryProfile(), mTroopId);
            SetShown(mUpgradeable, ready);
            SetFooter(ready);
        }
    } else {
        SetText(mLevel, "0");
        SetShown(mInforIcon, false);
        SetShown(mLockIcon, true);
        if (!firstTime) {
            if (mImage) mImage->mColor = LOCKED_TINT;
            SetText(mCost, "Unlock");
        }
        SetText(mName, std::to_string(entry ? entry->_card : 0) + "/1");
        // One card is enough to unlock, matching the "/1" above: 0 cards give the locked footer, 2
        // cards read "2/1" with the ready one. The upgrade marker stays off either way, as it is
        // kept for troops already unlocked.
        SetFooter(entry && entry->_card > 0);
        SetShown(mUpgradeable, false);
    }
    // A troop the catalogue does not know keeps the tile's picture as laid out.
    if (config) SetSprite(mImage, config->GetSpritePath() + (unlocked ? "" : "_shadow"));
}

// The footer tells whether a step is possible, not whether the troop is owned: an unlocked troop
// that cannot be levelled yet gets mLockSprite and mLockColor too.
void TroopPreview::SetFooter(bool ready) {
    platform::ui::Image* footer = mBottomImage.Get();
    if (!footer) return;
    footer->mSprite = ready ? mUnlockSprite : mLockSprite;
    footer->mColor = ready ? mUnlockColor : mLockColor;
}

void TroopPreview::OnClick() {
    platform::World& world = GetWorld();
    if (auto* troops = progression::ScreenOnCanvas<TroopsMenu>(world, "TroopMenu")) {
        // Hidden directly, without OnExit; TroopDetailMenu::OnExit brings the list back through
        // OnEnter.
        troops->GetGameObject().SetActive(false);
    }
    if (auto* detail = progression::ScreenOnCanvas<TroopDetailMenu>(world, "TroopDetailMenu")) {
        detail->OnEnter(mTroopId);
    }
}

// ---- The screen ------------------------------------------------------------------------------------

void TroopsMenu::Describe(platform::FieldSet<TroopsMenu>& f) {
    f.Field("mListTroopObj", &TroopsMenu::mListTroopObj)
        .Field("mTroopTileTemplate", &TroopsMenu::mTroopTileTemplate)
        .Field("mListInitialTroop", &TroopsMenu::mListInitialTroop)
        .Field("mInitialTroopTemplate", &TroopsMenu::mInitialTroopTemplate)
        .Field("mUpdateInitTroopBtn", &TroopsMenu::mUpdateInitTroopBtn)
        .Field("mCurrentIniforTxt", &TroopsMenu::mCurrentIniforTxt)
        .Field("mListPortals", &TroopsMenu::mListPortals)
        .Field("mPortalInforTxt", &TroopsMenu::mPortalInforTxt)
        .Field("mTut_Inittroop", &TroopsMenu::mTut_Inittroop)
        .Field("mTut_UnlockTroop", &TroopsMenu::mTut_UnlockTroop);
}

void TroopsMenu::Start() {
    BindButtons();
}

// Called from Start and OnEnter, because the screen may be entered before its Start has run;
// mBound keeps a click from acting twice.
void TroopsMenu::BindButtons() {
    if (mBound) return;
    mBound = true;
    if (platform::ui::Button* raise = mUpdateInitTroopBtn.Get()) {
        raise->AddListener([this] { OnUpdateInitTroop(); });
    }
    if (GameObject* back = FindChild(&GetGameObject(), "Header/BackBtn")) {
        ::OnClick(*back, [] {
            // The navigator is looked up at each click, so it need not exist yet when the buttons
            // are bound.
            if (MenuNavigator* menus = MenuNavigator::Instance()) menus->OnBackToMain();
        });
    }
    if (GameObject* forms = FindChild(&GetGameObject(), "FormsBtn")) {
        ::OnClick(*forms, [] {
            if (MenuNavigator* menus = MenuNavigator::Instance()) menus->EnterMenu(MENU_FORM);
        });
    }
}

void TroopsMenu::OnEnter() {
    BindButtons();
    progression::AdvancePointer(mTut_Inittroop);
    progression::AdvancePointer(mTut_UnlockTroop);
    progression::ShowScreen(*this, true);
    // Choice, count and price are redrawn at every opening, since the profile may have changed
    // while another screen was up.
    InitTroopInitial();
    UpdateCostForUpdateInitTroop();
    // Only a grid that was really built sets mIsInitial, so when the grid or its template is unset
    // the next opening tries again.
    if (!mIsInitial) {
        BuildGrid();
    } else if (GameObject* grid = mListTroopObj.Get()) {
        for (GameObject* tile : grid->GetTransform().Children()) {
            // Children of the grid that carry no TroopPreview are passed over.
            if (auto* preview = tile->GetComponent<TroopPreview>()) preview->UpdateUI();
        }
    }
    UpdatePortalInfor();
}

void TroopsMenu::OnExit() {
    progression::ShowScreen(*this, false);
}

void TroopsMenu::BuildGrid() {
    GameObject* grid = mListTroopObj.Get();
    GameObject* templ = mTroopTileTemplate.Get();
    if (!grid || !templ) return;
    // Cloning in this order also sets the order of the tiles on screen, and the id goes into the
    // name, as in "Troop_50".
    for (int id : progression::TROOP_SCREEN_ORDER) {
        GameObject* tile = platform::document::Clone(*templ, grid);
        if (!tile) continue;
        tile->SetName("Troop_" + std::to_string(id));
        tile->SetActive(true);
        if (auto* preview = tile->GetComponent<TroopPreview>()) preview->InitByID(id);
    }
    mIsInitial = true;
}

// Searches by the id stored in the tile rather than by position, because ids such as 50 and 51 do
// not match a child index.
TroopPreview* TroopsMenu::TileOf(int troopId) const {
    GameObject* grid = mListTroopObj.Get();
    if (!grid) return nullptr;
    for (GameObject* tile : grid->GetTransform().Children()) {
        auto* preview = tile->GetComponent<TroopPreview>();
        if (preview && preview->mTroopId == troopId) return preview;
    }
    return nullptr;
}

void TroopsMenu::InitTroopInitial() {
    GameObject* list = mListInitialTroop.Get();
    GameObject* templ = mInitialTroopTemplate.Get();
    if (!list || !templ) return;
    // Destroyed at the end of the frame: taken off the list now so the new items take their places.
    const std::vector<GameObject*> oldItems = list->GetTransform().Children();
    // Walks a copy of the children, because SetParent(nullptr) takes each item out of the live
    // list during the loop.
    for (GameObject* old : oldItems) {
        old->GetTransform().SetParent(nullptr);
        // Switched off so that the detached item neither shows nor updates in the rest of the
        // frame.
        old->SetActive(false);
        GetWorld().Destroy(*old);
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    const int chosen = profile.mCurrentInitiTroopId;
    for (int id : progression::INITIAL_TROOP_IDS) {
        // Locked troops get an item as well; the flag passed to Init tells the item which kind it
        // is.
        const bool unlocked = progression::IsTroopUnlocked(profile.GetArmyProfile(), id);
        GameObject* item = platform::document::Clone(*templ, list);
        if (!item) continue;
        item->SetName("Initial_" + std::to_string(id));
        item->SetActive(true);
        if (auto* ctrl = item->GetComponent<InitialTroopCtrl>()) ctrl->Init(this, id, unlocked);
        const armyConfig::TroopConfig* config = armyConfig::ArmyConfig::Instance().GetTroopConfigById(id);
        if (auto* icon = platform::ComponentOn<platform::ui::Image>(FindChild(item, "troopIcon"));
            icon && config) {
            icon->mSprite = config->GetSpritePath();
        }
        // Every item gets its mark set on or off, so what the template happens to show does not
        // matter.
        SetShown(FindChild(item, "choosedImg"), id == chosen);
        Tint(FindChild(item, "FocusImg"), id == chosen ? CHOSEN_FOCUS : UNTINTED);
    }
    SetCountText(chosen);
}

void TroopsMenu::SetCountText(int troopId) {
    SetText(mCurrentIniforTxt,
            progression::InitialTroopsText(troopId, PlayerProfile::Instance().mNumOfInitialTroop));
}

void TroopsMenu::UpdateCostForUpdateInitTroop() {
    PlayerProfile& profile = PlayerProfile::Instance();
    SetCountText(profile.mCurrentInitiTroopId);
    platform::ui::Button* button = mUpdateInitTroopBtn.Get();
    if (!button) return;
    GameObject* price = FindChild(&button->GetGameObject(), "Text_Gold");
    GameObject* icon = FindChild(&button->GetGameObject(), "Icon_Gold");
    // The comparison also covers a stored count above the maximum. The price gives way to "Max"
    // and the coin icon goes, since nothing is left to pay for.
    if (profile.mNumOfInitialTroop >= progression::MAX_INITIAL_TROOPS) {
        SetText(price, "Max");
        SetShown(icon, false);
        button->mInteractable = false;
        return;
    }
    SetText(price, std::to_string(profile.mNextLvlCost));
    SetShown(icon, true);
    // Holds only for the coins and count of this moment, so this method has to run again after
    // each raise.
    button->mInteractable = progression::CanRaiseInitialTroops(profile);
}

void TroopsMenu::OnUpdateInitTroop() {
    PlayerProfile& profile = PlayerProfile::Instance();
    // RaiseInitialTroops checks its own rule, so a press that came too late changes nothing and
    // saves nothing.
    if (progression::RaiseInitialTroops(profile)) {
        profile.SaveProfile();
        progression::AdvancePointer(mTut_Inittroop);
    }
    // Runs after a refusal too, which brings a button that was out of step with the profile up to
    // date.
    UpdateCostForUpdateInitTroop();
}

// The argument only chooses the text; the marks follow the id in the profile, so a caller has to
// store the new choice first. Items are repainted in place, unlike in InitTroopInitial, which
// replaces them.
void TroopsMenu::UpdateInitTroopUI(int troopID) {
    SetCountText(troopID);
    GameObject* list = mListInitialTroop.Get();
    if (!list) return;
    const int chosen = PlayerProfile::Instance().mCurrentInitiTroopId;
    for (GameObject* item : list->GetTransform().Children()) {
        auto* ctrl = item->GetComponent<InitialTroopCtrl>();
        // An item without an InitialTroopCtrl is drawn as not chosen.
        const bool isChosen = ctrl && ctrl->mTroopId == chosen;
        SetShown(FindChild(item, "choosedImg"), isChosen);
        Tint(FindChild(item, "FocusImg"), isChosen ? CHOSEN_FOCUS : UNTINTED);
    }
}

void TroopsMenu::UpdatePortalInfor() {
    const auto& portals = PlayerProfile::Instance().GetArmyProfile().GetListPortal();
    int open = 0;
    for (std::size_t i = 0; i < portals.size(); ++i) {
        const bool unlocked = portals[i].mLevel > 0;
        open += unlocked ? 1 : 0;
        // Portals are matched by position: portal i colours the first child of the i-th child of
        // mListPortals, so the layout must keep the profile's order.
        Tint(ChildAt(ChildAt(mListPortals.Get(), static_cast<int>(i)), 0),
             unlocked ? PORTAL_OPEN : PORTAL_LOCKED);
    }
    // Levels of 2, 1, 0 and 0 give "Portal Unlocked: 2/4"; the total comes from the profile, not
    // from the number of icons laid out.
    SetText(mPortalInforTxt,
            "Portal Unlocked: " + std::to_string(open) + "/" + std::to_string(portals.size()));
}
