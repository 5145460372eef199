// The app root of "MainGame": it loads the profile and starts every system of the game, enters and leaves
// the battle scenes behind the loading overlay, and restores the main menu when the player comes back.
#pragma once

#include <string>

#include "campaign/CampaignLinks.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Selectable.h"
#include "shell/PopupMng.h"

/// One copy lives for the whole run (a reloaded "MainGame" brings a second one that removes itself
/// before it loads anything).
class GameMng : public platform::Component, public BattleReturnListener, public PopupMng::RateGameHandler {
  public:
    static constexpr float RATE_PROMPT_DELAY = 0.7f;   ///< seconds from the return to the rate popup
    static constexpr float LEVEL_TEXT_DELAY = 0.5f;    ///< seconds from the return to the level text
    static constexpr float TUTORIAL_FLAG_DELAY = 2.0f; ///< seconds PlayBattleTut keeps "FirstBattle" at 0

    platform::Ref<platform::GameObject> mPortalListObj;    ///< child i shows portal i of the army
    platform::Ref<platform::GameObject> mMainSenceCanvas;  ///< the main menu canvas
    platform::Ref<platform::GameObject> mMain3DWorld;      ///< the main menu's 3D backdrop
    platform::Ref<platform::GameObject> mLoadingScreen;    ///< the loading overlay; re-bound on return
    platform::Ref<platform::ui::Slider> mLoadingSlider;    ///< the overlay's bar; re-bound on return
    bool mIsFirstLoadSence = true;   ///< true until the first load of "MainGame" was handled
    std::string mTargetGameScene;    ///< the scene the loading routine loads
    int mBattleId = -1;              ///< the last campaign battle the player came back from

    static void Describe(platform::FieldSet<GameMng>& f);

    /// The copy that runs; null before the first one is created.
    static GameMng* Instance();

    void LoadGamePlaySence();
    void LoadInfinitiGameSence();
    void OnEnterGamePlay();
    void OnBackFromBattle(int battleId) override;
    void OnPlayerProfileUpdate();
    void SetupPortals();
    void RateUs() override;
    void SendMailToUs();
    void PlayBattleTut();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};
