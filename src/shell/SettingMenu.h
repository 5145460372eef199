// The settings screen (MENU_SETTING): effects and music volumes, game-services sign-in, support mail,
// rating and the battle tutorial replay; opened from the main menu and from a paused battle.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "shell/MenuMng.h"
#include "widgets/BgMusicMng.h"
#include "widgets/SoundMng.h"

/// Volumes apply while a slider moves and are stored when the screen closes. The buttons are found by
/// their names under this object when it starts: "ShakeBtn", "SignInBtn", "SupportBtn", "RateBtn",
/// "TutorialBtn", "CloseBtn".
class SettingMenu : public platform::Component, public MenuScreen {
  public:
    static constexpr const char* LOG_IN_TEXT = "LogIn";
    static constexpr const char* LOG_OUT_TEXT = "LogOut";
    static constexpr const char* SHAKE_ON_TEXT = "Screen shake: On";
    static constexpr const char* SHAKE_OFF_TEXT = "Screen shake: Off";

    platform::Ref<platform::ui::Slider> mSoundSlider;  ///< effects volume, 0..1
    platform::Ref<platform::ui::Slider> mMusicSlider;  ///< music volume, 0..1
    platform::Ref<platform::ui::Image> mSoundIcon;
    platform::Ref<platform::ui::Image> mMusicIcon;
    std::string mSoundOnSprite = "UI/Settings/sound_on";
    std::string mSoundOffSprite = "UI/Settings/sound_off";
    std::string mMusicOnSprite = "UI/Settings/music_on";
    std::string mMusicOffSprite = "UI/Settings/music_off";
    platform::Ref<platform::ui::Button> mButtonSigIn;  ///< its label is the first text below it
    platform::Ref<platform::GameObject> mPopupNode;    ///< the panel that slides
    platform::Ref<SoundMng> mSoundMng;                 ///< found on "SoundPlayer" at start
    platform::Ref<BgMusicMng> mBgMusicMng;             ///< found on "BgMusicPlayer" at start
    bool mIsInitDone = false;                          ///< the players are found and the controls wired

    static void Describe(platform::FieldSet<SettingMenu>& f) {
        f.Field("mSoundSlider", &SettingMenu::mSoundSlider)
            .Field("mMusicSlider", &SettingMenu::mMusicSlider)
            .Field("mSoundIcon", &SettingMenu::mSoundIcon)
            .Field("mMusicIcon", &SettingMenu::mMusicIcon)
            .Field("mSoundOnSprite", &SettingMenu::mSoundOnSprite)
            .Field("mSoundOffSprite", &SettingMenu::mSoundOffSprite)
            .Field("mMusicOnSprite", &SettingMenu::mMusicOnSprite)
            .Field("mMusicOffSprite", &SettingMenu::mMusicOffSprite)
            .Field("mButtonSigIn", &SettingMenu::mButtonSigIn)
            .Field("mPopupNode", &SettingMenu::mPopupNode);
    }

    void OnEnter() override;
    void OnExit() override;
    void UpdateUI();
    void OnSoundChange();
    void OnMusicChange();
    void LoginSNS();
    void AuthCallBack(bool success);
    void SendMailToUs();
    void RateUs();
    void BattleTut();
    /// Turns the battle camera's shake on heavy blows off or back on; kept in the preferences.
    void ToggleShake();

    void Start() override;
    void OnDestroy() override;

  private:
    /// Finds the players, shows the volumes and wires the controls, once.
    void Init();
    void WireControls();
    void SetSignInText(const std::string& text);
    void ShowShake();
    void HideRoot();
    static bool IsGameRunning();  ///< time scale 1: not a paused battle

    struct ButtonWiring {
        platform::Ref<platform::ui::Button> button;
        platform::Event<>::Id id = 0;
    };
    std::vector<ButtonWiring> mButtonWiring;  ///< listeners this screen added to its buttons
    platform::Event<float>::Id mSoundSliderId = 0;
    platform::Event<float>::Id mMusicSliderId = 0;
};
