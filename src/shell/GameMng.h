// The app root of "MainGame": it loads the profile and starts every system of the game, enters and leaves
// the battle scenes behind the loading overlay, and restores the main menu when the player comes back.
#pragma once

#include <memory>
#include <string>

#include "campaign/CampaignLinks.h"
#include "infinite/InfiniteLinks.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/ui/Selectable.h"
#include "progression/PortalWidget.h"
#include "widgets/PopupMng.h"

/// One copy lives for the whole run (a reloaded "MainGame" brings a second one that removes itself
/// before it loads anything).
class GameMng : public platform::Component,
                public BattleReturnListener,
                public InfiniteSceneLoader,
                public PopupMng::RateGameHandler {
  public:
    static constexpr float RATE_PROMPT_DELAY = 0.7f;    ///< seconds from the return to the rate popup
    static constexpr float LEVEL_TEXT_DELAY = 0.5f;     ///< seconds from the return to the level text
    static constexpr float TUTORIAL_FLAG_DELAY = 2.0f;  ///< seconds PlayBattleTut keeps "FirstBattle" at 0
    static constexpr int RATE_PROMPT_EVERY = 5;         ///< the rate prompt comes back every fifth battle
    static constexpr const char* MAIN_SCENE = "MainGame";
    static constexpr const char* BATTLE_SCENE = "GamePlaySence";
    static constexpr const char* INFINITE_SCENE = "InfinitiGameScene";

    platform::Ref<platform::GameObject> mPortalListObj;    ///< child i shows portal i of the army
    platform::Ref<platform::GameObject> mMainSenceCanvas;  ///< the main menu canvas
    platform::Ref<platform::GameObject> mMain3DWorld;      ///< the main menu's 3D backdrop
    platform::Ref<platform::GameObject> mLoadingScreen;    ///< the loading overlay; re-bound on return
    platform::Ref<platform::ui::Slider> mLoadingSlider;    ///< the overlay's bar; re-bound on return
    bool mIsFirstLoadSence = true;  ///< true until the first load of "MainGame" was handled
    std::string mTargetGameScene;   ///< the scene the loading routine loads
    int mBattleId = -1;             ///< the last campaign battle the player came back from

    static void Describe(platform::FieldSet<GameMng>& f);

    /// The copy that runs; null before the first one is created.
    static GameMng* Instance();

    void LoadGamePlaySence();
    void LoadInfinitiGameSence() override;
    void OnEnterGamePlay();
    void OnBackFromBattle(int battleId) override;
    void OnPlayerProfileUpdate();
    void SetupPortals();
    void RateUs() override;
    void SendMailToUs();
    void PlayBattleTut();

    /// The engine's scene-loaded event: restores the main menu when "MainGame" comes back from a battle.
    void OnSceneLoaded(const std::string& scene, platform::LoadSceneMode mode);
    /// The scene loading routine: loads mTargetGameScene and moves the overlay's bar with its progress.
    platform::Routine LoadScene();
    /// The mail link SendMailToUs opens.
    static std::string SupportMailLink();
    bool IsDuplicate() const { return mIsDuplicate; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Routine ShowRateGame();
    void ShowLoadingScreen();
    void RefreshLevelText();
    void FinishBattleTut();
    void BindLoadingScreen();
    void HideSceneObject(const char* name);

    bool mIsDuplicate = false;  ///< a later copy, destroying itself
    platform::Event<const std::string&, platform::LoadSceneMode>::Id mSceneLoadedId = 0;
    platform::Event<>::Id mProfileSavedId = 0;
    std::shared_ptr<platform::AsyncOperation> mLoad;  ///< the load in progress, if any
};
