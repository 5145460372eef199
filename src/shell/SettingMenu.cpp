// The settings screen: volume sliders and icons, sign-in, support, rating and the tutorial replay.
#include "shell/SettingMenu.h"

#include "campaign/GamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"
#include "platform/services/DisplaySettings.h"
#include "platform/ui/Text.h"
#include "services/ServiceSettings.h"
#include "services/SocialManager.h"
#include "shell/GameMng.h"
#include "shell/MainMenu.h"
#include "widgets/MenuUIComponet.h"

namespace {

// Binds the settings controls to the sound and music players, the preferences and the social
// services. Init runs once, from Start or from the first OnEnter, whichever comes first: it finds
// the players, shows their volumes and then wires sliders and buttons. Slider changes go to the
// players at once, but only OnExit has them stored, while the shake switch is saved on each press.
// Listeners capture the screen, so OnDestroy removes them; callbacks that may outlive the screen
// hold a Ref instead.
platform::ui::Button* ChildButton(platform::GameObject& object, std::string_view name) {
    for (platform::ui::Button* button : object.GetComponentsInChildren<platform::ui::Button>(true)) {
        if (button->GetGameObject().Name() == name) return button;
    }
    return nullptr;
}

// Gives null both when the object is missing and when it lacks the component, so callers need a
// single check.
template <class T>
T* ComponentOn(platform::World& world, std::string_view objectName) {
    platform::GameObject* object = world.Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

// Sets the slider without notifying, so showing a volume does not run the change handler and write
// the value back to the player. Only exactly 0 picks the off sprite: 0.01 still shows the on
// sprite.
void ShowVolume(platform::ui::Slider* slider, platform::ui::Image* icon, float volume, const std::string& on,
                const std::string& off) {
    if (slider) slider->SetValueWithoutNotify(volume);
    if (icon) icon->mSprite = volume == 0.0f ? off : on;
}

/// The main menu while its canvas is up (during a battle it is not). The menu itself is hidden while an
/// overlay that it opened is shown, so only the canvas has to be active.
MainMenu* ActiveMainMenu(platform::World& world) {
    platform::GameObject* canvas = world.Find("MainCanVas");
    platform::Transform* menu = canvas ? canvas->GetTransform().Find("MainMenu") : nullptr;
    return menu ? menu->GetGameObject().GetComponent<MainMenu>() : nullptr;
}

}  // namespace

// Does nothing more when OnEnter has already run Init.
void SettingMenu::Start() {
    Init();
}

void SettingMenu::Init() {
    if (mIsInitDone) return;
    mSoundMng.Reset(ComponentOn<SoundMng>(GetWorld(), "SoundPlayer"));
    mBgMusicMng.Reset(ComponentOn<BgMusicMng>(GetWorld(), "BgMusicPlayer"));
    // Must be set before UpdateUI, which returns at once while the flag is false.
    mIsInitDone = true;
    UpdateUI();
    WireControls();
}

void SettingMenu::OnDestroy() {
    for (ButtonWiring& wiring : mButtonWiring) {
        // A button may be gone before this screen is, so each reference is checked first.
        if (platform::ui::Button* button = wiring.button.Get()) button->RemoveListener(wiring.id);
    }
    mButtonWiring.clear();
    if (platform::ui::Slider* sound = mSoundSlider.Get()) sound->onValueChanged.Unsubscribe(mSoundSliderId);
    if (platform::ui::Slider* music = mMusicSlider.Get()) music->onValueChanged.Unsubscribe(mMusicSliderId);
}

// The ids are kept because they are the only handle for removing these listeners again. The
// sliders have their own id fields, as their event carries a float and the buttons' event carries
// nothing.
void SettingMenu::WireControls() {
    if (platform::ui::Slider* sound = mSoundSlider.Get()) {
        mSoundSliderId = sound->onValueChanged.Subscribe([this](float) { OnSoundChange(); });
    }
    if (platform::ui::Slider* music = mMusicSlider.Get()) {
        mMusicSliderId = music->onValueChanged.Subscribe([this](float) { OnMusicChange(); });
    }
    // Ties a named child button to a member function without arguments. A layout that lacks the
    // button just goes without that control, and nothing is recorded for it.
    auto wire = [this](std::string_view name, void (SettingMenu::*action)()) {
        platform::ui::Button* button = ChildButton(GetGameObject(), name);
        if (!button) return;
        mButtonWiring.push_back({button, button->AddListener([this, action] { (this->*action)(); })});
    };
    wire("ShakeBtn", &SettingMenu::ToggleShake);
    wire("SignInBtn", &SettingMenu::LoginSNS);
    wire("SupportBtn", &SettingMenu::SendMailToUs);
    wire("RateBtn", &SettingMenu::RateUs);
    wire("TutorialBtn", &SettingMenu::BattleTut);
    wire("CloseBtn", &SettingMenu::OnExit);
}

void SettingMenu::UpdateUI() {
    if (!mIsInitDone) return;
    // Without a player there is no volume to show, so the slider and icon keep what they had.
    if (BgMusicMng* music = mBgMusicMng.Get()) {
        ShowVolume(mMusicSlider.Get(), mMusicIcon.Get(), music->GetVolume(), mMusicOnSprite, mMusicOffSprite);
    }
    if (SoundMng* sound = mSoundMng.Get()) {
        ShowVolume(mSoundSlider.Get(), mSoundIcon.Get(), sound->GetVolume(), mSoundOnSprite, mSoundOffSprite);
    }
    SetSignInText(GameFeatures::SocialManager::GetInstance().IsLogedIn() ? LOG_OUT_TEXT : LOG_IN_TEXT);
    ShowShake();
}

// A missing preference reads as 1, so shaking is on by default: the first press stores 0, the next
// stores 1 again.
void SettingMenu::ToggleShake() {
    const bool on = platform::Preferences::GetInt(platform::services::CAMERA_SHAKE_PREFERENCE, 1) != 0;
    platform::Preferences::SetInt(platform::services::CAMERA_SHAKE_PREFERENCE, on ? 0 : 1);
    platform::Preferences::Save();
    ShowShake();
}

// Reads the stored value again instead of taking it as an argument. The default of 1 has to match
// the one in ToggleShake, or the label and the switch would disagree until something is stored.
void SettingMenu::ShowShake() {
    platform::ui::Button* button = ChildButton(GetGameObject(), "ShakeBtn");
    platform::ui::Text* label =
        button ? button->GetGameObject().GetComponentInChildren<platform::ui::Text>(true) : nullptr;
    if (!label) return;
    const bool on = platform::Preferences::GetInt(platform::services::CAMERA_SHAKE_PREFERENCE, 1) != 0;
    label->mText = on ? SHAKE_ON_TEXT : SHAKE_OFF_TEXT;
}

// Follows the slider while it moves: at 0.3 the on sprite shows and the player gets 0.3, at 0 the
// off sprite shows. The icon follows even when no player was found.
void SettingMenu::OnSoundChange() {
    platform::ui::Slider* slider = mSoundSlider.Get();
    if (!slider) return;
    const float volume = slider->Value();
    if (platform::ui::Image* icon = mSoundIcon.Get())
        icon->mSprite = volume == 0.0f ? mSoundOffSprite : mSoundOnSprite;
    if (SoundMng* sound = mSoundMng.Get()) sound->SetVolum(volume);
}

// The music counterpart of OnSoundChange, with its own slider, icon and player.
void SettingMenu::OnMusicChange() {
    platform::ui::Slider* slider = mMusicSlider.Get();
    if (!slider) return;
    const float volume = slider->Value();
    if (platform::ui::Image* icon = mMusicIcon.Get())
        icon->mSprite = volume == 0.0f ? mMusicOffSprite : mMusicOnSprite;
    if (BgMusicMng* music = mBgMusicMng.Get()) music->SetVolum(volume);
}

// An exact comparison: a slowed game, say at 0.5, counts as not running just like one stopped at
// 0.
bool SettingMenu::IsGameRunning() {
    return platform::World::Current().GetTime().TimeScale() == 1.0f;
}

void SettingMenu::OnEnter() {
    // The screen's own start-up may hide it before this component started; opening it must not wait.
    Init();
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) ui->OnEnter();
    // Needed although Init also calls it: on later openings Init returns early, and the volumes or
    // the sign-in state may have changed since.
    UpdateUI();
    // A paused battle would freeze the slide half way, so there the panel just appears.
    if (IsGameRunning())
        MenuMng::PlayMenuTrasition(mPopupNode.Get(), E_ANIM_VERTICAL_RTL, E_JUMP_IN, nullptr);
}

void SettingMenu::OnExit() {
    // Stores both volumes before anything is hidden, so they are kept whichever way the panel
    // closes below.
    if (BgMusicMng* music = mBgMusicMng.Get()) music->SaveSetting();
    if (SoundMng* sound = mSoundMng.Get()) sound->SaveSetting();
    if (MainMenu* mainMenu = ActiveMainMenu(GetWorld())) mainMenu->BackToMainMenu();
    if (GamePlay* battle = ComponentOn<GamePlay>(GetWorld(), "GamePlay")) {
        // Hands the battle the current effects volume, or full volume when there is no effects
        // player.
        battle->OnSoundSettingChange(mSoundMng ? mSoundMng->GetVolume() : 1.0f);
    }
    // Same reason as in OnEnter: a slide would not finish with time stopped, and the panel is
    // hidden only at its end.
    if (!IsGameRunning()) {
        HideRoot();
        return;
    }
    // The callback runs when the slide ends, by when the screen may be destroyed; the Ref then
    // gives null and nothing is touched.
    platform::Ref<SettingMenu> self(this);
    MenuMng::PlayMenuTrasition(mPopupNode.Get(), E_ANIM_VERTICAL_RTL, E_JUMP_OUT, [self] {
        if (SettingMenu* screen = self.Get()) screen->HideRoot();
    });
}

// Leaves the hiding to the menu component when the object has one and switches the object off
// itself otherwise.
void SettingMenu::HideRoot() {
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnExit();
    } else {
        GetGameObject().SetActive(false);
    }
}

void SettingMenu::SetSignInText(const std::string& text) {
    platform::ui::Button* button = mButtonSigIn.Get();
    platform::ui::Text* label =
        button ? button->GetGameObject().GetComponentInChildren<platform::ui::Text>(true) : nullptr;
    if (label) label->mText = text;
}

void SettingMenu::LoginSNS() {
    GameFeatures::SocialManager& social = GameFeatures::SocialManager::GetInstance();
    if (platform::Preferences::GetInt(GameFeatures::settings::SIGN_IN_PREFERENCE, 1) != 0) {
        // The label keeps saying "LogOut" until the screen opens again.
        social.SignOut();
        return;
    }
    platform::Ref<SettingMenu> self(this);
    // The answer may come after the screen is gone. The social manager must still hear it, so the
    // callback then goes there directly and only the label update is dropped.
    social.SignIn([self](bool success) {
        if (SettingMenu* screen = self.Get()) {
            screen->AuthCallBack(success);
        } else {
            GameFeatures::SocialManager::GetInstance().AuthCallBack(success);
        }
    });
}

// After a failure the label stays as it was.
void SettingMenu::AuthCallBack(bool success) {
    // The wrapper logs the outcome, keeps the logged-in state and stores the sign-in wish.
    GameFeatures::SocialManager::GetInstance().AuthCallBack(success);
    if (success) SetSignInText(LOG_OUT_TEXT);
}

void SettingMenu::SendMailToUs() {
    if (GameMng* root = GameMng::Instance()) root->SendMailToUs();
}

void SettingMenu::RateUs() {
    if (GameMng* root = GameMng::Instance()) root->RateUs();
}

// Hides the panel at once, without the slide that OnExit plays, so it is out of the way before the
// tutorial starts.
void SettingMenu::BattleTut() {
    HideRoot();
    if (MainMenu* mainMenu = ActiveMainMenu(GetWorld())) mainMenu->BackToMainMenu();
    if (GameMng* root = GameMng::Instance()) root->PlayBattleTut();
}
