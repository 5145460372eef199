// The settings screen built from its template: volumes and icons, storing on close, the paused-battle
// open without slides, and the sign-in button.
#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/services/DisplaySettings.h"
#include "platform/services/Leaderboard.h"
#include "services/ServiceSettings.h"
#include "services/SocialManager.h"
#include "shell/MainMenu.h"
#include "shell/SettingMenu.h"
#include "shell/ShellFixture.h"
#include "support/LogGuard.h"
#include "widgets/BgMusicMng.h"
#include "widgets/MenuUIComponet.h"
#include "widgets/SoundMng.h"

namespace shelltest {
namespace {

// Opens the real settings template against a local leaderboard and live sound and music players.
// Stored volumes have to be written before Open, because the players read them as they wake; a
// test then drives the screen through OnEnter, its sliders and buttons, and OnExit.
class SettingMenuTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::services::LeaderboardService::SetCurrent(&leaderboard);
        // The social manager is a singleton that outlives the fixture, so its state is cleared
        // both before and after each test.
        GameFeatures::SocialManager::GetInstance().mLogedIn = false;
    }
    void TearDown() override {
        GameFeatures::SocialManager::GetInstance().mLogedIn = false;
        // The service holds only a pointer to the fixture's leaderboard, so it is taken out before
        // that member is destroyed.
        platform::services::LeaderboardService::SetCurrent(nullptr);
        ShellTest::TearDown();
    }

    /// The two players (reading the stored volumes as they wake) and the screen under a canvas.
    SettingMenu& Open() {
        sound = &world.CreateObject("SoundPlayer").AddComponent<SoundMng>();
        music = &world.CreateObject("BgMusicPlayer").AddComponent<BgMusicMng>();
        GameObject* screen =
            platform::Resources::Instantiate("Templates/UI/Menus/SettingMenu", &MakeCanvas("Canvas"));
        EXPECT_NE(screen, nullptr);
        // The step lets the new screen run its start-up, which ends with it hidden; tests call
        // OnEnter to show it.
        world.Step();
        return *screen->GetComponent<SettingMenu>();
    }
    static bool Shown(const SettingMenu& menu) { return menu.GetGameObject().ActiveSelf(); }
    // Reads the popup node and not the screen object, because it is the panel that slides while
    // the screen itself is only shown or hidden.
    static float PanelX(const SettingMenu& menu) {
        return menu.mPopupNode->GetComponent<ui::RectTransform>()->mAnchoredPosition.x;
    }
    static std::string SignInText(const SettingMenu& menu) {
        // The true argument includes inactive objects, so the label can be read while the screen
        // is hidden.
        return menu.mButtonSigIn->GetGameObject().GetComponentInChildren<ui::Text>(true)->mText;
    }
    // Searches inactive buttons too. An unknown name throws, so a renamed button fails the test
    // with its name in the message.
    static ui::Button& Child(const SettingMenu& menu, const std::string& name) {
        for (ui::Button* button : menu.GetGameObject().GetComponentsInChildren<ui::Button>(true)) {
            if (button->GetGameObject().Name() == name) return *button;
        }
        throw std::runtime_error("no button " + name);
    }

    platform::services::LocalLeaderboard leaderboard;
    SoundMng* sound = nullptr;
    BgMusicMng* music = nullptr;
};

TEST_F(SettingMenuTest, OpensHiddenThenSlidesInShowingTheStoredVolumes) {
    // One volume above zero and one at zero, so a single opening shows both icon states: the on
    // sprite for sound at 0.5 and the off sprite for music at 0.
    platform::Preferences::SetFloat(SoundMng::VOLUME_KEY, 0.5f);
    platform::Preferences::SetFloat(BgMusicMng::VOLUME_KEY, 0.0f);
    SettingMenu& menu = Open();
    EXPECT_FALSE(Shown(menu));

    menu.OnEnter();
    EXPECT_TRUE(Shown(menu));
    EXPECT_FLOAT_EQ(menu.mSoundSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(menu.mMusicSlider->Value(), 0.0f);
    EXPECT_EQ(menu.mSoundIcon->mSprite, menu.mSoundOnSprite);
    EXPECT_EQ(menu.mMusicIcon->mSprite, menu.mMusicOffSprite);
    EXPECT_EQ(SignInText(menu), "LogIn");
    // Right after OnEnter the panel stands at the slide's start; 0.4 seconds later it has reached
    // 0.
    EXPECT_EQ(PanelX(menu), MenuMng::SLIDE_OFFSET);
    mHeadless.StepSeconds(0.4f);
    EXPECT_EQ(PanelX(menu), 0.0f);
}

TEST_F(SettingMenuTest, ASliderAtZeroSilencesAtOnceAndIsStoredWhenTheScreenCloses) {
    SettingMenu& menu = Open();
    menu.OnEnter();
    mHeadless.StepSeconds(0.4f);

    // Setting a slider takes effect at once on the icon and the player, while the stored
    // preference waits for the screen to close.
    menu.mSoundSlider->SetValue(0.0f);
    menu.mMusicSlider->SetValue(0.25f);
    EXPECT_EQ(menu.mSoundIcon->mSprite, menu.mSoundOffSprite);
    EXPECT_EQ(menu.mMusicIcon->mSprite, menu.mMusicOnSprite);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.25f);
    // Forgets the audio calls made so far, so that any one-shot found below could only come from
    // the horn.
    sink.calls.clear();
    sound->PlaySound(SoundMng::SOUND_ATK_HORN);
    EXPECT_TRUE(sink.OneShots().empty());
    EXPECT_FLOAT_EQ(platform::Preferences::GetFloat(SoundMng::VOLUME_KEY, 1.0f), 1.0f);  // not yet

    ASSERT_TRUE(Child(menu, "CloseBtn").Click());
    // The fallback of 1 differs from the expected 0, so a volume that was never stored would fail
    // here.
    EXPECT_FLOAT_EQ(platform::Preferences::GetFloat(SoundMng::VOLUME_KEY, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(platform::Preferences::GetFloat(BgMusicMng::VOLUME_KEY, 1.0f), 0.25f);
    // The panel slides out before the screen hides.
    EXPECT_TRUE(Shown(menu));
    // The hiding waits for the slide, so only after this time is the screen inactive, with its
    // panel back at the offset ready for the next opening.
    mHeadless.StepSeconds(0.4f);
    EXPECT_FALSE(Shown(menu));
    EXPECT_EQ(PanelX(menu), MenuMng::SLIDE_OFFSET);
}

TEST_F(SettingMenuTest, OverAPausedBattleItShowsAndHidesWithoutSliding) {
    SettingMenu& menu = Open();
    // With the time scale at 0, a slide that runs on game time would never advance. The panel
    // therefore has to be at 0 without one, and OnExit has to hide the screen at once.
    world.GetTime().SetTimeScale(0.0f);
    menu.OnEnter();
    EXPECT_TRUE(Shown(menu));
    mHeadless.StepFrames(3);
    EXPECT_EQ(PanelX(menu), 0.0f);

    // Skipping the slide must not skip the storing: 0.3 is in the preferences as soon as OnExit
    // returns.
    menu.mSoundSlider->SetValue(0.3f);
    menu.OnExit();
    EXPECT_FALSE(Shown(menu));
    EXPECT_FLOAT_EQ(platform::Preferences::GetFloat(SoundMng::VOLUME_KEY, 1.0f), 0.3f);
}

TEST_F(SettingMenuTest, ClosingBringsBackTheMainMenuOnlyWhileItsCanvasIsUp) {
    // The same opening and closing is run with the canvas active and then inactive; the main menu
    // is expected back only in the first pass.
    for (bool canvasUp : {true, false}) {
        SCOPED_TRACE(canvasUp ? "main scene" : "battle");
        GameObject& canvasObject = MakeCanvas("MainCanVas");
        GameObject& mainMenu = MakeElement(canvasObject, "MainMenu");
        mainMenu.SetActive(false);  // the settings button hid it
        mainMenu.AddComponent<MainMenu>();
        canvasObject.SetActive(canvasUp);
        SettingMenu& menu = Open();
        menu.OnEnter();
        menu.OnExit();
        // ActiveSelf is the menu's own flag and does not depend on its parent, so it shows whether
        // OnExit switched the menu on and not merely whether the canvas is visible.
        EXPECT_EQ(mainMenu.ActiveSelf(), canvasUp);
        // Everything made in this pass is removed at once, so the second pass cannot find the
        // first one's active canvas or players. The canvas made inside Open is not returned, hence
        // the way through the root of the screen.
        world.DestroyImmediate(canvasObject);
        world.DestroyImmediate(menu.GetTransform().Root().GetGameObject());
        world.DestroyImmediate(sound->GetGameObject());
        world.DestroyImmediate(music->GetGameObject());
    }
}

TEST_F(SettingMenuTest, TheSignInButtonSignsOutOrSignsIn) {
    // One press of the button: the stored preference, the login state and the service's answer
    // before it, and what each must be afterwards. In the first row the preference goes from 1 to
    // 0 and the state from true to false, while the label still reads LogOut until the screen is
    // reopened.
    struct Case {
        const char* name;
        int preferenceBefore;
        bool loggedInBefore;
        bool serviceSucceeds;
        int preferenceAfter;
        bool loggedInAfter;
        const char* textAfter;  ///< the label right after the press
        const char* logged;     ///< a line the press logs, or ""
    };
    const Case cases[] = {
        {"signed in: signs out", 1, true, true, 0, false, "LogOut", ""},
        {"signed out: signs in", 0, false, true, 1, true, "LogOut", "Authenticate success !"},
        {"signed out: sign-in fails", 0, false, false, 0, false, "LogIn", "Authenticate fail !"},
    };
    // The level is lowered so that the authentication messages reach the log, and put back to Info
    // at the end of the test.
    platform::log::SetLevel(platform::log::Level::Debug);
    SettingMenu& menu = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is written directly and before OnEnter, because the label is set from it when
        // the screen opens. This also frees each row from the outcome of the one before.
        platform::Preferences::SetInt(GameFeatures::settings::SIGN_IN_PREFERENCE, c.preferenceBefore);
        GameFeatures::SocialManager::GetInstance().mLogedIn = c.loggedInBefore;
        leaderboard.mSignInSucceeds = c.serviceSucceeds;
        menu.OnEnter();

        ASSERT_TRUE(Child(menu, "SignInBtn").Click());
        EXPECT_EQ(platform::Preferences::GetInt(GameFeatures::settings::SIGN_IN_PREFERENCE, 1),
                  c.preferenceAfter);
        EXPECT_EQ(GameFeatures::SocialManager::GetInstance().IsLogedIn(), c.loggedInAfter);
        EXPECT_EQ(SignInText(menu), c.textAfter);
        if (*c.logged) {
            EXPECT_TRUE(testsupport::Logged(c.logged));
        }

        // The label follows the state the next time the screen opens.
        menu.OnExit();
        // Lets the closing slide finish, so that the screen is hidden before it is opened again.
        mHeadless.StepSeconds(0.4f);
        menu.OnEnter();
        EXPECT_EQ(SignInText(menu), c.loggedInAfter ? "LogOut" : "LogIn");
        menu.OnExit();
        mHeadless.StepSeconds(0.4f);
    }
    platform::log::SetLevel(platform::log::Level::Info);
}

TEST_F(SettingMenuTest, TheOtherButtonsWorkWithoutAnAppRoot) {
    SettingMenu& menu = Open();
    menu.OnEnter();
    for (const char* name : {"SupportBtn", "RateBtn"}) {
        EXPECT_TRUE(Child(menu, name).Click()) << name;
        EXPECT_TRUE(Shown(menu)) << name;
    }
    // Pressed last because it hides the screen, which the other two buttons must leave open.
    EXPECT_TRUE(Child(menu, "TutorialBtn").Click());
    EXPECT_FALSE(Shown(menu));  // the tutorial replay hides the screen at once
}

TEST_F(SettingMenuTest, TheShakeButtonTurnsTheCameraShakeOffAndOnAndIsKept) {
    SettingMenu& menu = Open();
    menu.OnEnter();
    // Finds the button and its text anew on each call, so every check reads the label as it is at
    // that moment.
    const auto label = [&menu] {
        return Child(menu, "ShakeBtn").GetGameObject().GetComponentInChildren<ui::Text>(true)->mText;
    };
    EXPECT_EQ(label(), SettingMenu::SHAKE_ON_TEXT) << "on until the player turns it off";
    ASSERT_TRUE(Child(menu, "ShakeBtn").Click());
    // The fallback is the opposite of the expected value here and again after the second press, so
    // each check passes only if the press really stored something.
    EXPECT_EQ(platform::Preferences::GetInt(platform::services::CAMERA_SHAKE_PREFERENCE, 1), 0);
    EXPECT_EQ(label(), SettingMenu::SHAKE_OFF_TEXT);
    ASSERT_TRUE(Child(menu, "ShakeBtn").Click());
    EXPECT_EQ(platform::Preferences::GetInt(platform::services::CAMERA_SHAKE_PREFERENCE, 0), 1);
    EXPECT_EQ(label(), SettingMenu::SHAKE_ON_TEXT);
}

}  // namespace
}  // namespace shelltest
