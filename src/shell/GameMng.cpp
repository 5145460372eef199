// The app root of "MainGame": start-up of every system, the battle scenes behind the loading overlay,
// the return to the main menu and the rate prompt.
#include "shell/GameMng.h"

#include "campaign/BattlefieldMng.h"
#include "catalogue/Catalogue.h"
#include "features/DailyMission.h"
#include "features/RewardPath.h"
#include "features/Roulette.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/SceneInstance.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/services/DisplaySettings.h"
#include "platform/services/Network.h"
#include "profile/PlayerProfile.h"
#include "progression/FormPreviewCtrl.h"
#include "services/AnalyticsMng.h"
#include "services/ServiceSettings.h"
#include "services/SocialManager.h"
#include "shell/MainMenu.h"
#include "shell/ShopMng.h"

namespace {

using platform::SetShown;

using platform::GameObject;

// Carries the player from start-up to the main menu, into battles and back, through the one
// GameMng held here. Awake claims that slot and loads the profile, OnEnable listens for scene
// loads, and Start loads the catalogue before it sets up the features, portals, shop and
// analytics. To enter a battle, the loading overlay is shown, the scene name goes into
// mTargetGameScene and LoadScene reads it a frame later. When "MainGame" loads again,
// OnSceneLoaded shows the menu, refreshes it for mBattleId and binds the overlay anew. A second
// copy marks itself in Awake, and its OnEnable and Start then do nothing.
platform::Ref<GameMng>& Survivor() {
    static platform::Ref<GameMng> instance;
    return instance;
}

}  // namespace

// Lists only the scene references. Run state such as mBattleId, mTargetGameScene and
// mIsFirstLoadSence is not a field here and starts from the defaults in the class.
void GameMng::Describe(platform::FieldSet<GameMng>& f) {
    f.Field("mPortalListObj", &GameMng::mPortalListObj)
        .Field("mMainSenceCanvas", &GameMng::mMainSenceCanvas)
        .Field("mMain3DWorld", &GameMng::mMain3DWorld)
        .Field("mLoadingScreen", &GameMng::mLoadingScreen)
        .Field("mLoadingSlider", &GameMng::mLoadingSlider);
}

GameMng* GameMng::Instance() {
    return Survivor().Get();
}

// ---- Lifecycle -------------------------------------------------------------------------------------

void GameMng::Awake() {
    // The copy a reload of "MainGame" brings must not read the save over the running game's profile.
    if (!ClaimSceneInstance(Survivor(), *this)) {
        // OnEnable and Start test this flag. Both subscription ids stay 0 on such a copy, so
        // OnDisable and OnDestroy have nothing to undo.
        mIsDuplicate = true;
        return;
    }
    platform::log::Info("LoadData profile ");
    playerProfile::PlayerProfile::Instance().LoadData();
    // The listener captures this, so the id is kept for OnDestroy to remove it before the object
    // goes away.
    mProfileSavedId =
        playerProfile::PlayerProfile::SavedListeners().Subscribe([this] { OnPlayerProfileUpdate(); });
}

void GameMng::OnEnable() {
    // An id of 0 means not subscribed. The test keeps a repeated enable from adding a second
    // listener, which would restore the menu twice per load.
    if (mIsDuplicate || mSceneLoadedId != 0) return;
    mSceneLoadedId = GetWorld().Scenes().sceneLoaded.Subscribe(
        [this](const std::string& scene, platform::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void GameMng::OnDisable() {
    if (mSceneLoadedId == 0) return;
    platform::log::Debug("GameMng: disabled, no longer told of scene loads");
    GetWorld().Scenes().sceneLoaded.Unsubscribe(mSceneLoadedId);
    // Back to 0, so that the next OnEnable subscribes again.
    mSceneLoadedId = 0;
}

void GameMng::OnDestroy() {
    if (mProfileSavedId != 0) playerProfile::PlayerProfile::SavedListeners().Unsubscribe(mProfileSavedId);
    mProfileSavedId = 0;
}

void GameMng::Start() {
    if (mIsDuplicate) return;
    platform::services::DisplaySettings::SetVSyncCount(1);
    catalogue::LoadAll();
    GameFeatures::RewardPathSystem::Instance().InitReward();
    GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();
    GameFeatures::RouletteSystem::Instance().InitRouletteConfig();
    GameFeatures::SocialManager::GetInstance().Innit();
    // The preview is initialised before the next line hides its object; without a "Form3d" or its
    // component the step is skipped.
    if (auto* preview = platform::FindComponentOn<FormPreviewCtrl>(GetWorld(), "Form3d")) preview->Initial();
    HideSceneObject("Form3d");
    HideSceneObject("TroopDetail3D");
    HideSceneObject("Commander3D");
    OnPlayerProfileUpdate();
    SetupPortals();
    // The catalogue appends: a fresh list keeps one copy of each pack.
    ShopMng::Instance().Clear();
    ShopMng::Instance().InitShop();
    GameFeatures::AnalyticsMng::Instance().Init();
}

void GameMng::HideSceneObject(const char* name) {
    SetShown(GetWorld().FindIncludingInactive(name), false);
}

// ---- Portal widgets --------------------------------------------------------------------------------

namespace {

/// Calls `fn(widget, portal)` for each portal of the army whose widget exists.
template <class Fn>
void ForEachPortalWidget(GameObject* list, Fn fn) {
    if (!list) return;
    const auto& portals = playerProfile::PlayerProfile::Instance().GetArmyProfile().GetListPortal();
    platform::Transform& holder = list->GetTransform();
    // Portal i belongs to child i, and the loop ends with the shorter list: 6 portals over 4
    // children reach widgets 0 to 3. The order of the children in the scene therefore matters.
    for (std::size_t i = 0; i < portals.size() && static_cast<int>(i) < holder.ChildCount(); ++i) {
        GameObject& child = holder.GetChild(static_cast<int>(i))->GetGameObject();
        if (auto* widget = child.GetComponent<PortalWidget>()) fn(*widget, portals[i]);
    }
}

}  // namespace

// Runs on the profile's saved event and once from Start. It only redraws the widgets; their data
// comes from SetupPortals.
void GameMng::OnPlayerProfileUpdate() {
    ForEachPortalWidget(mPortalListObj.Get(), [](PortalWidget& widget, const auto&) { widget.UpdateUI(); });
}

void GameMng::SetupPortals() {
    ForEachPortalWidget(mPortalListObj.Get(),
                        [](PortalWidget& widget, const playerProfile::PortalDef& portal) {
                            widget.InitData(portal.mID, portal.mLevel, portal.mSpeed, portal.unlockCost);
                        });
}

// ---- Entering and leaving battles ------------------------------------------------------------------

void GameMng::ShowLoadingScreen() {
    // The bar goes back to 0 so that the overlay does not open with the progress of the previous
    // load.
    SetShown(mLoadingScreen.Get(), true);
    if (platform::ui::Slider* bar = mLoadingSlider.Get()) bar->SetValue(0.0f);
}

// Does not hide the menu itself: FightBattle and PlayBattleTut call OnEnterGamePlay first, while
// LoadInfinitiGameSence does so on its own. The target must be set before the routine starts,
// since LoadScene reads it.
void GameMng::LoadGamePlaySence() {
    ShowLoadingScreen();
    mTargetGameScene = BATTLE_SCENE;
    StartCoroutine(LoadScene());
}

void GameMng::LoadInfinitiGameSence() {
    OnEnterGamePlay();
    ShowLoadingScreen();
    mTargetGameScene = INFINITE_SCENE;
    StartCoroutine(LoadScene());
}

void GameMng::OnEnterGamePlay() {
    SetShown(mMainSenceCanvas.Get(), false);
    SetShown(mMain3DWorld.Get(), false);
}

platform::Routine GameMng::LoadScene() {
    // Gives the overlay one frame to appear before the load begins.
    co_await platform::NextFrame{};
    mLoad = GetWorld().Scenes().LoadSceneAsync(mTargetGameScene);
    platform::log::Info("Pro :" + std::to_string(mLoad->progress));
    while (!mLoad->isDone) {
        // The bar is fetched again on each pass because the scene change can take it away while
        // the routine is still running.
        if (platform::ui::Slider* bar = mLoadingSlider.Get()) bar->SetValue(mLoad->progress);
        co_await platform::NextFrame{};
    }
    if (!mLoad->error.empty())
        platform::log::Warn("GameMng: cannot load " + mTargetGameScene + ": " + mLoad->error);
    mLoad.reset();
}

void GameMng::OnSceneLoaded(const std::string& scene, platform::LoadSceneMode mode) {
    (void)mode;
    // Battle scenes raise this event too, but only the main scene has a menu to restore.
    if (scene != MAIN_SCENE) return;
    // The first load is the start of the game, when the menu sets itself up in its own Start, so
    // only later loads count as a return.
    if (mIsFirstLoadSence) {
        mIsFirstLoadSence = false;
        return;
    }
    // Undoes OnEnterGamePlay, before the menu below is entered and refreshed.
    SetShown(mMainSenceCanvas.Get(), true);
    SetShown(mMain3DWorld.Get(), true);
    GameObject* canvas = mMainSenceCanvas ? mMainSenceCanvas.Get() : GetWorld().Find("MainCanVas");
    platform::Transform* menuObject = canvas ? canvas->GetTransform().Find("MainMenu") : nullptr;
    if (auto* menu = menuObject ? menuObject->GetGameObject().GetComponent<MainMenu>() : nullptr) {
        menu->OnEnter();
        // With mBattleId still at -1, as after an endless game with no campaign battle before it,
        // this refreshes the currencies and the reward path but no battle icon.
        menu->UpdateBattleInfor(mBattleId);
    }
    if (platform::Transform* path = canvas ? canvas->GetTransform().Find("RewardPassMenu") : nullptr) {
        if (auto* rewardPath = path->GetGameObject().GetComponent<RewardPathMenu>()) rewardPath->UpdateUI();
    }
    // The overlay canvas draws over any camera, so the new "Main Camera" needs no hand-over.
    BindLoadingScreen();
}

// Replaces both references with the objects now in the scene. The search includes inactive objects
// because the overlay may be hidden; if it is missing, the bar becomes null and the loading code
// skips it.
void GameMng::BindLoadingScreen() {
    GameObject* loading = GetWorld().FindIncludingInactive("Loading/LoadingScreen");
    mLoadingScreen.Reset(loading);
    platform::Transform* bar = loading ? loading->GetTransform().Find("Slider_LoadingBar") : nullptr;
    mLoadingSlider.Reset(bar ? bar->GetGameObject().GetComponent<platform::ui::Slider>() : nullptr);
}

void GameMng::OnBackFromBattle(int battleId) {
    mBattleId = battleId;
    // Asks on multiples of RATE_PROMPT_EVERY until RateUs stores the flag: battle 10 gives 10 % 5
    // == 0 and prompts, battle 12 gives 2 and does not.
    if (platform::Preferences::GetInt("PlayerRated") == 0 && battleId % RATE_PROMPT_EVERY == 0) {
        StartCoroutine(ShowRateGame());
    }
    // Due 0.5 s after the return, ahead of the rate popup at 0.7 s.
    Invoke(&GameMng::RefreshLevelText, LEVEL_TEXT_DELAY);
}

platform::Routine GameMng::ShowRateGame() {
    platform::log::Info("==ShowRateGame==");
    co_await platform::WaitForSeconds{RATE_PROMPT_DELAY};
    // Looked up after the wait, so the popup manager is the one present at that moment.
    GameObject* popups = GetWorld().Find("PopupMng");
    if (auto* popup = popups ? popups->GetComponent<PopupMng>() : nullptr) popup->ShowRateGame();
}

void GameMng::RefreshLevelText() {
    GameObject* canvas = mMainSenceCanvas ? mMainSenceCanvas.Get() : GetWorld().Find("MainCanVas");
    platform::Transform* menuObject = canvas ? canvas->GetTransform().Find("MainMenu") : nullptr;
    if (auto* menu = menuObject ? menuObject->GetGameObject().GetComponent<MainMenu>() : nullptr) {
        menu->SetLevelTxt();
    }
}

// ---- Settings actions ------------------------------------------------------------------------------

void GameMng::RateUs() {
    GameFeatures::AnalyticsMng::Instance().LogEvent("CLICK_RATE", "none", 1);
    // Set on the tap itself, whatever the player then does on the store page; OnBackFromBattle
    // stops prompting from here on.
    platform::Preferences::SetInt("PlayerRated", 1);
    platform::services::Network::OpenUrl(std::string(GameFeatures::settings::STORE_PAGE_URL));
}

std::string GameMng::SupportMailLink() {
    using platform::services::Network;
    namespace settings = GameFeatures::settings;
    // Subject and body are encoded because a space, "&" or line break in them would otherwise cut
    // or split the link's query.
    return "mailto:" + std::string(settings::SUPPORT_MAIL) +
           "?subject=" + Network::EncodeUrlComponent(settings::SUPPORT_MAIL_SUBJECT) +
           "&body=" + Network::EncodeUrlComponent(settings::SUPPORT_MAIL_BODY);
}

void GameMng::SendMailToUs() {
    platform::services::Network::OpenUrl(SupportMailLink());
}

void GameMng::PlayBattleTut() {
    platform::Preferences::SetInt("FirstBattle", 0);
    OnEnterGamePlay();
    if (GameObject* battle = GetWorld().Find("BattlefieldMng")) {
        if (auto* manager = battle->GetComponent<BattlefieldComponent::BattlefieldMng>()) {
            // Set before the load is started, so that the battle scene begins with battle 1.
            manager->mCurentLevelId = 1;
        }
    }
    LoadGamePlaySence();
    // The delayed call outlives the scene change because this object is kept across loads.
    Invoke(&GameMng::FinishBattleTut, TUTORIAL_FLAG_DELAY);
}

void GameMng::FinishBattleTut() {
    platform::Preferences::SetInt("FirstBattle", 1);
}
