// The main menu: the battle strip, currencies, badges, the tutorial hint and the buttons to every screen.
#include "shell/MainMenu.h"

#include <functional>
#include <optional>
#include <string>

#include "campaign/BattlefieldMng.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "features/IdleReward.h"
#include "features/RewardPath.h"
#include "platform/core/Document.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Text.h"
#include "profile/ArmyRules.h"
#include "profile/CampaignProgress.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "progression/ProgressionRules.h"
#include "services/SocialManager.h"
#include "shell/GameLevelInfor.h"
#include "shell/GameMng.h"
#include "widgets/MenuUIComponet.h"
#include "widgets/PopupMng.h"

namespace {

using platform::ChildAt;
using platform::FindChild;
using platform::SetShown;

using platform::GameObject;
using platform::Ref;

// Fills the main menu from the battle catalogue and the player profile, and leads from its buttons
// to screens, popups and battles. Start binds the buttons, clones the battle icons and fills the
// reward path bar. OnEnter, which GameMng also calls after a battle, places the strip, sets the
// two alarms and checks the tutorial hint; UpdateBattleInfor then repaints from the id it keeps in
// mChangedBtlId. Overlays take the menu's place, popups open on top of it, and the battle grid
// switches its object off until BackToMainMenu.
constexpr const char* UNLOCK_LEVEL1_KEY = "UnlockLevel1";  ///< 1: the troop hint is due; 2: it was used
constexpr const char* UNLOCK_HINT_READY = "New troop ready!\nTap to unlock it";
constexpr const char* UNLOCK_HINT_GROW = "Grow your army!\nTap to see your troops";
constexpr const char* FIRST_OPEN_KEY = "FirstOpen";  ///< 1 once the first-open tutorial is done
constexpr const char* SIGN_IN_FIRST = "Please sign in to the game service first.";
constexpr const char* CAMPAIGN_COMPLETE_LABEL = "Campaign complete";
/// What FIGHT says once there is no next battle.
std::string CampaignCompleteText(bool endless) {
    return "Campaign complete! All " + std::to_string(playerProfile::LastCampaignBattle()) +
           " battles are won. Replay any battle from the list for more stars" +
           (endless ? ", or fight on in the endless mode." : ".");
}
constexpr int CHEAT_CURRENCY = 50000;  ///< coins and cash CheatCoin adds
constexpr int CHEAT_LAST_BATTLE = 20;  ///< CheatStars wins battles 0 to this one
constexpr int FORMATION_COUNT = 4;

// Does nothing when the object or its button is missing, so a scene without one of the buttons
// still works. It adds a listener rather than replacing one, so each button should be bound once.
void OnClick(GameObject* object, std::function<void()> action) {
    if (auto* button = object ? object->GetComponent<platform::ui::Button>() : nullptr) {
        button->AddListener(std::move(action));
    }
}

using platform::ui::SetText;

/// An icon ignores taps but keeps its colours: its disabled look is the normal one.
void MakeNonInteractable(GameObject* icon) {
    if (auto* button = icon ? icon->GetComponent<platform::ui::Button>() : nullptr) {
        button->mInteractable = false;
    }
}

void Tint(GameObject* icon, platform::Color color) {
    if (auto* image = icon ? icon->GetComponent<platform::ui::Image>() : nullptr) image->mColor = color;
}

/// Lights the first `stars` slots of the icon's "Star" row; the row itself is shown.
void LightStars(GameObject* icon, int stars) {
    GameObject* row = FindChild(icon, "Star");
    if (!row) return;
    row->SetActive(true);
    // Only switches stars on: 2 stars light the first child of slots 0 and 1 and leave slot 2 as
    // it was. Calling it again with a higher result adds the missing stars.
    for (int i = 0; i < stars; ++i) {
        if (GameObject* lit = ChildAt(ChildAt(row, i), 0)) lit->SetActive(true);
    }
}

/// The star total the reward path's current session asks for at its last item; none without steps.
std::optional<int> RewardPathSessionMax() {
    const GameFeatures::RewardPathSession* session =
        GameFeatures::RewardPathSystem::Instance().GetSessionConfig();
    if (!session || session->mListItem.empty()) return std::nullopt;
    // The last item stands for the end of the session, which relies on the items being listed by
    // rising star requirement.
    return session->mListItem.back().mStarRequire;
}

int Quantity(int itemId) {
    return playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(itemId);
}

}  // namespace

void MainMenu::Describe(platform::FieldSet<MainMenu>& f) {
    f.Field("mWorldObj", &MainMenu::mWorldObj)
        .Field("mStagesMenu", &MainMenu::mStagesMenu)
        .Field("mListBattleContent", &MainMenu::mListBattleContent)
        .Field("mBattleIconTemplate", &MainMenu::mBattleIconTemplate)
        .Field("mListBattleObj", &MainMenu::mListBattleObj)
        .Field("mRewardpPathMenu", &MainMenu::mRewardpPathMenu)
        .Field("mDailyMissionMenu", &MainMenu::mDailyMissionMenu)
        .Field("mRouletteMenu", &MainMenu::mRouletteMenu)
        .Field("mSettingMenu", &MainMenu::mSettingMenu)
        .Field("mIdleReward", &MainMenu::mIdleReward)
        .Field("mInfinitiBattlePopup", &MainMenu::mInfinitiBattlePopup)
        .Field("mInforPopup", &MainMenu::mInforPopup)
        .Field("mNewPlayerReward", &MainMenu::mNewPlayerReward)
        .Field("mBossSprite", &MainMenu::mBossSprite)
        .Field("mRewardPathSlider", &MainMenu::mRewardPathSlider)
        .Field("mRewardPathProcessTxt", &MainMenu::mRewardPathProcessTxt)
        .Field("mCoinTxt", &MainMenu::mCoinTxt)
        .Field("mCashTxt", &MainMenu::mCashTxt)
        .Field("mTroopUpdateAlarm", &MainMenu::mTroopUpdateAlarm)
        .Field("mFormUpdateAlarm", &MainMenu::mFormUpdateAlarm)
        .Field("_TutUnlockTroop", &MainMenu::_TutUnlockTroop)
        .Field("_TutUnlockTroopBtn", &MainMenu::_TutUnlockTroopBtn)
        .Field("_levelInBattleBtn", &MainMenu::_levelInBattleBtn)
        .Field("_cardMenu", &MainMenu::_cardMenu)
        .Field("mChangedBtlId", &MainMenu::mChangedBtlId);
}

// ---- Start and the battle strip ----------------------------------------------------------------------

void MainMenu::Start() {
    // Listeners and icons are both added, not replaced, so these two steps belong in Start, not in
    // OnEnter, which runs on each return.
    BindButtons();
    InitBattleList();
    UpdateRewardPathUI();
    // After the first-open tutorial the chest greets the player with what gathered while away.
    if (platform::Preferences::GetInt(FIRST_OPEN_KEY) == 1) OpenIdleChest();
    SetLevelTxt();
}

// Appends one icon per battle in catalogue order. IconOf later finds an icon by its position, so
// the order of the children must not change and the list must not be built twice.
void MainMenu::InitBattleList() {
    GameObject* templ = mBattleIconTemplate.Get();
    GameObject* content = mListBattleContent.Get();
    if (!templ || !content) return;
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    const platform::ui::Image* bossSprite = mBossSprite.Get();
    for (const battleConfig::BattleConfig& battle :
         battleConfig::BattleConfigMng::Instance().GetListBattle()) {
        GameObject* icon = platform::document::Clone(*templ, content);
        if (!icon) continue;
        icon->SetActive(true);
        // Copied into the listener, which runs long after the loop variable is gone.
        const int id = battle.mId;
        OnClick(icon, [this, id] { ShowLevelInfor(id); });
        if (auto* label = FindChild(icon, "LvlText")) {
            SetText(label->GetComponent<platform::ui::Text>(), std::to_string(id));
        }
        // A boss id of -1 marks a battle without a boss; such an icon keeps the template's
        // picture.
        if (battle.mBossId != -1 && bossSprite) {
            if (auto* image = icon->GetComponent<platform::ui::Image>()) image->mSprite = bossSprite->mSprite;
        }
        MakeNonInteractable(icon);
        // A save entry marks a won battle. With saves for battles 1 to 3 and mCurrentBattleID at
        // 4, icons 1 to 3 get the won colour and their stars, 4 the current colour, and 5 onwards
        // the other colour with the star row hidden.
        if (const playerProfile::BattleSave* save = profile.GetBattleSaveByID(id)) {
            LightStars(icon, save->mNumOfStar);
            Tint(icon, WON_COLOR);
        } else {
            if (GameObject* row = FindChild(icon, "Star")) row->SetActive(false);
            Tint(icon, id == profile.mCurrentBattleID ? CURRENT_COLOR : OTHER_COLOR);
        }
    }
}

void MainMenu::BindButtons() {
    GameObject* root = &GetGameObject();
    // The menu manager is looked up at the tap and not here, so it need not exist yet when the
    // buttons are bound.
    const auto openShop = [] {
        if (MenuMng* menus = MenuMng::Instance()) menus->OpenMenu(MENU_TROOP_SHOP);
    };
    // Builds a tap action for one menu; the inner function holds its own copy of the id because
    // the parameter ends with this call.
    const auto enter = [](eMenuDef menu) {
        return [menu] {
            if (MenuMng* menus = MenuMng::Instance()) menus->EnterMenu(menu);
        };
    };
    OnClick(FindChild(root, "FightBtn"), [this] { FightBattle(); });
    OnClick(FindChild(root, "TopBar/Inventory/CoinChip/PlusBtn"), openShop);
    OnClick(FindChild(root, "TopBar/Inventory/CashChip/PlusBtn"), openShop);
    OnClick(FindChild(root, "TopBar/RankBtn"), [this] { OpenLeaderBoard(); });
    OnClick(FindChild(root, "Dock/Row/TroopsBtn"), enter(MENU_TROOP));
    OnClick(FindChild(root, "Dock/Row/FormationsBtn"), enter(MENU_FORM));
    OnClick(FindChild(root, "Dock/Row/CommanderBtn"), enter(MENU_COMMANDER));
    OnClick(FindChild(root, "Dock/Row/CardsBtn"), [this] { OpenCardMenu(); });
    OnClick(FindChild(root, "Dock/Row/ShopBtn"), openShop);
    OnClick(FindChild(root, "Dock/Row/BattlesBtn"), [this] { OpenStagesMenu(true); });
    OnClick(FindChild(root, "Dock/Row/SettingsBtn"), [this] { OpenSettingMenu(); });
    OnClick(FindChild(root, "SidePanel/DailyBtn"), [this] { OnDailyMissionBtnClick(); });
    OnClick(FindChild(root, "SidePanel/RouletteBtn"), [this] { OnRouletteBtnClick(); });
    OnClick(FindChild(root, "SidePanel/IdleBtn"), [this] { OpenIdleChest(); });
    OnClick(FindChild(root, "RightPanel/InfinityBtn"), [this] { OnOpenInfinitiBattlepopup(); });
    OnClick(FindChild(root, "RightPanel/RewardPathBtn"), [this] { OpenRewardPassMenu(); });
    OnClick(FindChild(root, "RightPanel/GiftBtn"), [this] { OpenNewPlayerReward(); });
}

// ---- The screen contract -----------------------------------------------------------------------------

MenuUIComponet* MainMenu::ScreenPart() const {
    return GetGameObject().GetComponent<MenuUIComponet>();
}

// The world is shown first, then the screen part if the object has one. The alarms are worked out
// here, so they follow purchases and rewards only when the menu is next entered.
void MainMenu::OnEnter() {
    SetShown(mWorldObj, true);
    if (MenuUIComponet* screen = ScreenPart()) screen->OnEnter();
    const int current = playerProfile::PlayerProfile::Instance().mCurrentBattleID;
    // For the early battles the strip keeps the position it already has; beyond that it is moved
    // to bring the current battle into view.
    if (current > STRIP_FIXED_UP_TO) PlaceStrip(current);
    SetShown(mTroopUpdateAlarm, IsTroopUpdateAviable());
    SetShown(mFormUpdateAlarm, IsFormUpdateAviable());
    CheckTut();
}

void MainMenu::OnExit() {
    SetShown(mWorldObj, false);
    if (MenuUIComponet* screen = ScreenPart()) screen->OnExit();
}

void MainMenu::PlaceStrip(int currentBattle) {
    GameObject* strip = mListBattleObj.Get();
    auto* rect = strip ? strip->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (!rect) return;
    // Computed from the fixed origin and not from the present position, so repeated calls do not
    // add up. Battle 12 lies 12 icon steps to the left of the origin, battle 13 one step further.
    rect->mAnchoredPosition.x = STRIP_ORIGIN_X - STRIP_ICON_STEP * static_cast<float>(currentBattle);
}

// ---- Refresh after a battle --------------------------------------------------------------------------

GameObject* MainMenu::IconOf(int battleId) const {
    // Battle numbers start at 1 and children at 0, so battle 5 is child 4. This holds only while
    // the catalogue lists its battles in order and without gaps.
    return ChildAt(mListBattleContent.Get(), battleId - 1);
}

void MainMenu::UpdateBattleInfor(int battleId) {
    // Stored before UpdateUI, which reads the battle to repaint from this field.
    mChangedBtlId = battleId;
    UpdateUI();
    UpdateRewardPathUI();
}

void MainMenu::UpdateUI() {
    // The currencies come before the early returns below, so they are refreshed even when no
    // battle was played.
    SetText(mCoinTxt.Get(), std::to_string(Quantity(playerProfile::ITEM_COIND)));
    SetText(mCashTxt.Get(), std::to_string(Quantity(playerProfile::ITEM_CASH)));
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    if (mChangedBtlId == -1) return;
    const playerProfile::BattleSave* save = profile.GetBattleSaveByID(mChangedBtlId);
    // A battle without a save has not been won, so its icon and the current one keep their looks.
    if (!save) return;
    if (GameObject* icon = IconOf(mChangedBtlId)) {
        MakeNonInteractable(icon);
        LightStars(icon, save->mNumOfStar);
        Tint(icon, WON_COLOR);
    }
    // Painted after the won icon, so the current colour prevails if both are the same battle.
    // After a win in battle 5 that moves the player on, icon 5 turns to the won colour and icon 6
    // to the current one.
    if (GameObject* icon = IconOf(profile.mCurrentBattleID)) {
        MakeNonInteractable(icon);
        Tint(icon, CURRENT_COLOR);
    }
}

void MainMenu::UpdateRewardPathUI() {
    platform::ui::Slider* bar = mRewardPathSlider.Get();
    const std::optional<int> max = RewardPathSessionMax();
    // Without a session or without items there is no maximum to measure against, so the bar is
    // hidden and the text is left alone.
    if (bar) bar->GetGameObject().SetActive(max.has_value());
    if (!max) return;
    const int stars = playerProfile::PlayerProfile::Instance().GetTotalBattleSaveStar();
    if (bar) {
        // The maximum goes first, so that the value is set against this session's range. With 34
        // stars and a last item at 40 the text reads "Session: 34/40".
        bar->SetMaxValue(static_cast<float>(*max));
        bar->SetValue(static_cast<float>(stars));
    }
    SetText(mRewardPathProcessTxt.Get(), "Session: " + std::to_string(stars) + "/" + std::to_string(*max));
}

// Not part of UpdateUI: Start calls it, and GameMng calls it again half a second after a battle.
// Once the campaign is complete there is no next number to show, so a fixed label takes its place.
void MainMenu::SetLevelTxt() {
    const playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    SetText(_levelInBattleBtn.Get(), playerProfile::IsCampaignComplete(profile)
                                         ? std::string(CAMPAIGN_COMPLETE_LABEL)
                                         : "Lvl " + std::to_string(profile.mCurrentBattleID));
}

// ---- Badges and the tutorial hint --------------------------------------------------------------------

bool MainMenu::IsTroopUpdateAviable() const {
    // Besides a troop ready to unlock, a troop whose next level the player can pay for now.
    return progression::HasTroopToImprove(playerProfile::PlayerProfile::Instance());
}

bool MainMenu::IsFormUpdateAviable() const {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    const int cash = Quantity(playerProfile::ITEM_CASH);
    // Runs over formation ids 0 to 3 and stops at the first one the player can pay for; ids the
    // catalogue does not know are skipped.
    for (int id = 0; id < FORMATION_COUNT; ++id) {
        const armyConfig::FormConfig* form = armyConfig::ArmyConfig::Instance().GetFormConfigById(id);
        if (!form) continue;
        // An owned formation is improved by buying its next level; a new one by buying level 1.
        const playerProfile::FormDefine* owned = profile.GetArmyProfile().GetFormDefineById(id);
        const int level = owned ? owned->FormLevel + 1 : 1;
        const armyConfig::FormAttribute* price = form->GetAttributeByLevel(level);
        // A formation owned at level 2 is checked against the price of level 3. No entry for that
        // level means there is nothing left to buy, and cash equal to the price is enough.
        if (price && cash >= price->mCost) return true;
    }
    return false;
}

void MainMenu::CheckTut() {
    // Only the value 1 shows the hint. A tap stores 2, so the hint does not come back on later
    // entries.
    if (platform::Preferences::GetInt(UNLOCK_LEVEL1_KEY) != 1) return;
    // CheckTut runs on each OnEnter; the kept listener id stops a second binding, which would open
    // the troops screen twice on one tap.
    if (platform::ui::Button* button = _TutUnlockTroopBtn.Get(); button && mTutClick == 0) {
        mTutClick = button->AddListener([this] { OnTutUnlockTroopClick(); });
    }
    SetShown(_TutUnlockTroop, true);
    // The hint leads to the troops screen either way; it promises a troop only when one can be unlocked.
    GameObject* hint = _TutUnlockTroop.Get();
    if (auto* text = hint ? platform::ComponentOn<platform::ui::Text>(platform::FindDescendant(*hint, "Text"))
                          : nullptr) {
        const bool ready =
            playerProfile::HasTroopReadyToUnlock(playerProfile::PlayerProfile::Instance().GetArmyProfile());
        text->mText = ready ? UNLOCK_HINT_READY : UNLOCK_HINT_GROW;
    }
}

void MainMenu::OnTutUnlockTroopClick() {
    // Stored before the screen changes, so the hint counts as used even if there is no menu
    // manager to open the troops screen.
    platform::Preferences::SetInt(UNLOCK_LEVEL1_KEY, 2);
    SetShown(_TutUnlockTroop, false);
    if (MenuMng* menus = MenuMng::Instance()) menus->EnterMenu(MENU_TROOP);
}

// ---- Buttons -----------------------------------------------------------------------------------------

void MainMenu::FightBattle() {
    // Tested first because a finished campaign has no next battle to load; the player is offered a
    // replay instead.
    if (playerProfile::IsCampaignComplete(playerProfile::PlayerProfile::Instance())) {
        OfferReplay();
        return;
    }
    const int id = playerProfile::PlayerProfile::Instance().mCurrentBattleID;
    GameMng* app = GameMng::Instance();
    if (app) app->OnEnterGamePlay();
    if (BattlefieldComponent::BattlefieldMng* battle = BattlefieldComponent::BattlefieldMng::Instance()) {
        // The number must be in place before the load below starts. Without GameMng it is still
        // set, but no scene is loaded.
        battle->mCurentLevelId = id;
    }
    if (app) app->LoadGamePlaySence();
}

// Leads to the battle grid in one of three ways: directly when there is no popup manager, as one
// of two choices when the endless popup exists, or after a plain confirmation.
void MainMenu::OfferReplay() {
    PopupMng* popups = PopupMng::Instance();
    if (!popups) {
        OpenStagesMenu(true);
        return;
    }
    // The endless mode is the other thing left to play, when this menu has its popup.
    if (mInfinitiBattlePopup) {
        popups->ShowChoice(
            CampaignCompleteText(true), "Battles", [this] { OpenStagesMenu(true); }, "Endless",
            [this] { OnOpenInfinitiBattlepopup(); });
        return;
    }
    popups->ShowPopup(
        CampaignCompleteText(false), MessagePopup::POPUP_CONFIRM, [this] { OpenStagesMenu(true); }, nullptr);
}

// Finds the screen through the MenuScreen interface, so it works for any overlay that implements
// it. A missing overlay returns before OnExit, which keeps the player on the menu instead of an
// empty screen.
void MainMenu::OpenOverlay(GameObject* overlay) {
    MenuScreen* screen = overlay ? overlay->GetComponent<MenuScreen>() : nullptr;
    if (!screen) return;
    screen->OnEnter();
    OnExit();
}

// Unlike OpenOverlay, leaves the menu and its 3D world in place behind the popup.
void MainMenu::OpenPopup(GameObject* popup) {
    if (MenuScreen* screen = popup ? popup->GetComponent<MenuScreen>() : nullptr) screen->OnEnter();
}

void MainMenu::OnRouletteBtnClick() {
    OpenOverlay(mRouletteMenu.Get());
}

void MainMenu::OnDailyMissionBtnClick() {
    OpenOverlay(mDailyMissionMenu.Get());
}

void MainMenu::OpenRewardPassMenu() {
    OpenOverlay(mRewardpPathMenu.Get());
}

void MainMenu::OpenNewPlayerReward() {
    OpenOverlay(mNewPlayerReward.Get());
}

void MainMenu::OpenSettingMenu() {
    OpenOverlay(mSettingMenu.Get());
}

void MainMenu::OnOpenInfinitiBattlepopup() {
    OpenPopup(mInfinitiBattlePopup.Get());
}

void MainMenu::OnOpenIdleReward() {
    OpenPopup(mIdleReward.Get());
}

void MainMenu::OpenCardMenu() {
    SetShown(_cardMenu, true);
}

// The board needs a signed-in player; otherwise a message says so, and no sign-in is started from
// here.
void MainMenu::OpenLeaderBoard() {
    if (GameFeatures::SocialManager::GetInstance().IsLogedIn()) {
        GameFeatures::SocialManager::ShowLeaderBoardUI();
        return;
    }
    if (PopupMng* popups = PopupMng::Instance()) {
        popups->ShowPopup(SIGN_IN_FIRST, MessagePopup::POPUP_CONFIRM, nullptr, nullptr);
    }
}

void MainMenu::OpenStagesMenu(bool isOpen) {
    SetShown(mStagesMenu, isOpen);
    // Closing only hides the grid. Bringing the menu and its world back is the work of
    // BackToMainMenu.
    if (!isOpen) return;
    // Switches the whole object off instead of calling OnExit, so LevelMenu has to search inactive
    // objects to find its way back.
    GetGameObject().SetActive(false);
    SetShown(mWorldObj, false);
}

void MainMenu::ShowLevelInfor(int levelId) {
    GameObject* popup = mInforPopup.Get();
    GameLevelInfor* infor = popup ? popup->GetComponent<GameLevelInfor>() : nullptr;
    if (!infor) return;
    // Brought up before it is filled, as in LevelMenu::ShowLeveInfor, since the popup starts
    // hidden.
    infor->OnEnter();
    infor->ShowPopup(levelId);
}

// Reverses OpenStagesMenu and is what the grid's back button ends in. It does not call OnEnter, so
// the strip, the alarms and the hint are not worked out again.
void MainMenu::BackToMainMenu() {
    SetShown(mStagesMenu, false);
    GetGameObject().SetActive(true);
    SetShown(mWorldObj, true);
    if (IdleChestCtrl* chest = IdleChest()) chest->OnClose();
}

// The chest stands under the 3D world, so it is looked up there on each call, and the result is
// null when the scene has none.
IdleChestCtrl* MainMenu::IdleChest() const {
    GameObject* world = mWorldObj.Get();
    return platform::ComponentOn<IdleChestCtrl>(FindChild(world, IdleChestCtrl::OBJECT_NAME));
}

void MainMenu::OpenIdleChest() {
    // Without a chest in the world the idle reward opens as a popup, so the button and the
    // greeting in Start still lead somewhere.
    if (IdleChestCtrl* chest = IdleChest()) {
        chest->OnOpen();
    } else {
        OnOpenIdleReward();
    }
}

// ---- Debug -------------------------------------------------------------------------------------------

void MainMenu::CheatCoin() {
    // Adds to what the player already has and saves. The counters on the menu are not redrawn
    // here; they follow at the next UpdateUI.
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    profile.GetInventoryProfile().AddItem(playerProfile::ITEM_COIND, CHEAT_CURRENCY);
    profile.GetInventoryProfile().AddItem(playerProfile::ITEM_CASH, CHEAT_CURRENCY);
    profile.SaveProfile();
}

void MainMenu::CheatStars() {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    // Records 21 wins, ids 0 to 20, with three stars each, and saves once after the loop instead
    // of after each win.
    for (int id = 0; id <= CHEAT_LAST_BATTLE; ++id) profile.WinBattle(id, 3);
    profile.SaveProfile();
}
