// The intro on a new player's data folder: the dialogue tap by tap, the marches and the camera, the
// assembly and the charge, the battle button, the skip, the loading view and the loader's route to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/fx/AudioOutput.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/render/RegisterRender.h"
#include "platform/services/Analytics.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "profile/PlayerProfile.h"
#include "shell/RegisterGame.h"
#include "support/HeadlessWorld.h"
#include "tutorial/CharIntroCtrl.h"
#include "tutorial/IntroVidCtrl.h"

namespace {

using platform::GameObject;

/// Counts the sounds played.
class CountingSink : public platform::AudioSink {
  public:
    // Both ways of playing go into the same list, so a test can ask whether a clip was heard but
    // not how it was started.
    void Play(platform::AudioSourceId, std::string_view clip, float, bool) override {
        played.emplace_back(clip);
    }
    void PlayOneShot(platform::AudioSourceId, std::string_view clip, float) override {
        played.emplace_back(clip);
    }
    void Stop(platform::AudioSourceId) override {}
    void Pause(platform::AudioSourceId) override {}
    void UnPause(platform::AudioSourceId) override {}
    void SetVolume(platform::AudioSourceId, float) override {}
    std::vector<std::string> played;
};

// Gives each test a new data folder, preferences of its own, a fresh profile, a 540 by 960 screen
// and sinks that record analytics and sounds. These are process-wide settings, so TearDown has to
// undo what SetUp sets. Tests open the intro with OpenIntro, tap through the input router and move
// time on by stepping the world.
class IntroTest : public testing::Test {
  protected:
    // Runs once for the suite, before any scene is loaded, because the registry is global and
    // needs no refilling between tests.
    static void SetUpTestSuite() {
        platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
        // Every type the intro and the main scene name, as the game registers them.
        RegisterGameComponents(registry);
        platform::render::RegisterRenderComponents(registry);
    }
    void SetUp() override {
        // Both old roots are read before they are replaced, since TearDown can only put back what
        // was saved here.
        mOldData = platform::DataFolder::Get();
        mOldAssets = platform::Resources::Root();
        platform::Resources::SetRoot(platform::SourceAssetsDir());
        ASSERT_TRUE(platform::DataFolder::Set(mData.Path()));
        platform::Preferences::Open(mData / "prefs.json");
        platform::services::AnalyticsSink::SetCurrent(&mEvents);
        platform::AudioOutput::Set(&mSounds);
        platform::Screen::SetSize(540, 960);
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
    }
    void TearDown() override {
        // The fixture's members are destroyed after TearDown, so the global pointers to mSounds
        // and mEvents are cleared while both objects still exist.
        platform::AudioOutput::Set(nullptr);
        platform::services::AnalyticsSink::SetCurrent(nullptr);
        platform::Preferences::Close();
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
        platform::Resources::SetRoot(mOldAssets);
        // An empty path means no data folder was set before this test, and that state is restored
        // by Clear, not by setting an empty path.
        if (mOldData.empty()) {
            platform::DataFolder::Clear();
        } else {
            platform::DataFolder::Set(mOldData);
        }
    }

    // Loads the scene at once and runs two frames before it looks up the controller, so callers
    // get an intro that has already been stepped. Calling it again, as the skip test does, loads
    // the scene afresh.
    IntroVidCtrl& OpenIntro() {
        EXPECT_TRUE(World().Scenes().LoadSceneNow(IntroVidCtrl::SCENE));
        mHeadless.StepFrames(2);
        IntroVidCtrl* intro = World().FindObjectOfType<IntroVidCtrl>();
        EXPECT_NE(intro, nullptr);
        return *intro;
    }
    /// A finger anywhere on the intro's screen (its upper half, clear of the panel and the skip button).
    void Tap() { World().System<platform::ui::InputRouter>().Tap({270.0f, 400.0f}); }
    // Taps the element's pivot in screen pixels and requires that the router hit this very object,
    // so an element covered by another one fails here. The asserts end only this helper; the
    // calling test goes on after them.
    void TapOn(const char* path) {
        GameObject* object = World().FindIncludingInactive(path);
        ASSERT_NE(object, nullptr);
        const auto* rect = object->GetComponent<platform::ui::RectTransform>();
        ASSERT_EQ(
            World().System<platform::ui::InputRouter>().Tap(*rect->ScreenPivot(platform::Screen::Size())),
            object);
    }
    bool PanelShown(IntroVidCtrl& intro) { return intro.mPanel->ActiveSelf(); }
    // One state name per figure, in child order. Every child of the army must carry an Animator.
    static std::vector<std::string> States(GameObject& army) {
        std::vector<std::string> states;
        for (GameObject* figure : army.GetTransform().Children())
            states.push_back(figure->GetComponent<platform::Animator>()->CurrentStateName());
        return states;
    }
    // An empty list gives false, so an army without figures cannot pass a check on its states.
    static bool All(const std::vector<std::string>& states, const std::string& state) {
        for (const std::string& s : states) {
            if (s != state) return false;
        }
        return !states.empty();
    }
    // The intro's events carry their own name as the parameter and a value of 1, and an event
    // counts only when all three match.
    bool Sent(const std::string& name) const {
        for (const auto& event : mEvents.mEvents) {
            if (event.mName == name && event.mParameter == name && event.mValue == 1) return true;
        }
        return false;
    }
    platform::World& World() { return mHeadless.world(); }

    // Members are destroyed in reverse order of declaration, so the world goes first and the sinks
    // and the data folder above it are still there while it shuts down.
    platform::services::RecordingAnalyticsSink mEvents;
    CountingSink mSounds;  // outlive the world
    iotest::TempFolder mData;
    testsupport::HeadlessWorld mHeadless;
    std::filesystem::path mOldData;
    std::filesystem::path mOldAssets;
};

TEST_F(IntroTest, TheDialogueGoesOnTapByTapWithTheSpeakersPortrait) {
    IntroVidCtrl& intro = OpenIntro();
    struct Line {
        int step;
        const char* text;
        bool commander;
    };
    const Line lines[] = {
        {0, "My Lord, \nOrc army is comming, they want destroy our kingdom", false},
        {1, "Don't worry, \nWe prepared for that", true},
        {2, "My Lord, \nThere are something comes behind Orcs", false},
        {3, "That is the Dead Army! \nThey come too", false},
        {4, "Convene all commanders!!!", true},
        {5, "My Lord, \nThe Jugle-Force betrays us, they joined with Orc and Dead army", false},
        {6, IntroVidCtrl::ClosingLine(), true},
        {7, "Soldies, \n \n    ASSEMBLE!", true},
    };
    // Each pass checks the line on screen first and then taps on to the next, so the eighth tap
    // leaves the dialogue at step 8.
    for (const Line& line : lines) {
        SCOPED_TRACE(line.step);
        EXPECT_EQ(intro.mStep, line.step);
        EXPECT_EQ(intro.mText->mText, line.text);
        EXPECT_EQ(intro.mImage->mSprite, line.commander ? intro.CommanderSprite : intro.TroopSprite);
        Tap();
        // Long enough for the slowest move between lines: the next test finds the panel back 3.1 s
        // after the tap into step 5.
        mHeadless.StepSeconds(3.2f);
    }
    EXPECT_EQ(intro.mStep, 8);
    EXPECT_FALSE(PanelShown(intro));
}

TEST_F(IntroTest, TheDeadArmyMarchesInWhileThePanelIsAwayAndATapThenStillGoesOn) {
    IntroVidCtrl& intro = OpenIntro();
    GameObject& dead = *intro.mDeadArmy.Get();
    // No time passes between these taps, so the dialogue is at step 3 with the march only just
    // begun.
    for (int i = 0; i < 3; ++i) Tap();
    EXPECT_FALSE(PanelShown(intro));
    mHeadless.StepSeconds(0.5f);
    EXPECT_TRUE(All(States(dead), "Run"));
    // A tap during the march moves the dialogue on; the panel stays away until the camera arrives.
    Tap();
    EXPECT_EQ(intro.mStep, 4);
    EXPECT_EQ(intro.mText->mText, "Convene all commanders!!!");
    EXPECT_FALSE(PanelShown(intro));
    // Together with the 0.5 s above this makes 1.6 s since the march began, by when the figures
    // stand idle at their place and the camera has arrived.
    mHeadless.StepSeconds(1.1f);
    EXPECT_TRUE(PanelShown(intro));
    EXPECT_NEAR(dead.GetTransform().LocalPosition().x, -5.13f, 1e-3f);
    EXPECT_NEAR(dead.GetTransform().LocalPosition().z, 14.2f, 1e-3f);
    EXPECT_NEAR(intro.mVideoCam->GetTransform().LocalPosition().x, -3.0f, 1e-3f);
    EXPECT_TRUE(All(States(dead), "Idle"));

    // This tap leads to step 5, where the other army comes in and the camera crosses from x = -3
    // to x = 3.
    Tap();
    EXPECT_FALSE(PanelShown(intro));
    mHeadless.StepSeconds(3.1f);
    GameObject& jungle = *intro.mJungleForce.Get();
    EXPECT_NEAR(jungle.GetTransform().LocalPosition().x, 2.6f, 1e-3f);
    EXPECT_NEAR(intro.mVideoCam->GetTransform().LocalPosition().x, 3.0f, 1e-3f);
    EXPECT_TRUE(PanelShown(intro));
    // Step 6 brings the camera back to the middle.
    Tap();
    mHeadless.StepSeconds(1.1f);
    EXPECT_NEAR(intro.mVideoCam->GetTransform().LocalPosition().x, 0.0f, 1e-3f);
}

TEST_F(IntroTest, AssembleSendsTheArmiesAtEachOtherAndEndsWithTheBattleButton) {
    IntroVidCtrl& intro = OpenIntro();
    // Seven taps with their waits reach the last line, step 7; the tap after the loop is the one
    // that starts the assembly.
    for (int i = 0; i < 7; ++i) {
        Tap();
        mHeadless.StepSeconds(3.2f);
    }
    Tap();
    ASSERT_EQ(intro.mStep, 8);
    EXPECT_NE(std::find(mSounds.played.begin(), mSounds.played.end(), "horn_atk"), mSounds.played.end())
        << "the attack horn";
    GameObject& humans = *intro.mHumandArmy.Get();
    GameObject& places = *intro.mHumanForm.Get();
    mHeadless.StepSeconds(IntroVidCtrl::ASSEMBLE_SECONDS + 0.1f);
    // Figure i belongs to place i, paired by child index. World positions are compared because the
    // two groups have different parents.
    for (int i = 0; i < humans.GetTransform().ChildCount(); ++i) {
        SCOPED_TRACE(i);
        const platform::Vector3 at = platform::ChildAt(humans, i)->GetTransform().Position();
        const platform::Vector3 place = platform::ChildAt(places, i)->GetTransform().Position();
        EXPECT_NEAR(at.x, place.x, 1e-3f);
        EXPECT_NEAR(at.z, place.z, 1e-3f);
    }
    mHeadless.StepSeconds(CharIntroCtrl::GUARD_AFTER + 0.1f);
    EXPECT_TRUE(All(States(humans), "Def"));
    // The enemies have charged and keep striking.
    GameObject& orcs = *intro.mOrcArmy.Get();
    GameObject& firstOrc = *platform::ChildAt(orcs, 0);
    // The target is in the army's local space, so it is compared with the local position and not
    // the world one.
    const platform::Vector3 target = firstOrc.GetComponent<CharIntroCtrl>()->mTarget;
    EXPECT_NEAR(firstOrc.GetTransform().LocalPosition().z, target.z, 1e-3f);
    // Neither the done mark nor the button may come before the ending time is up, so an intro
    // broken off here would count as unseen.
    EXPECT_EQ(platform::Preferences::GetInt(IntroVidCtrl::DONE_KEY), 0);
    EXPECT_FALSE(intro.BattleBtn->ActiveSelf());
    // Takes off the two waits already run, which leaves the total at ENDING_SECONDS plus their two
    // margins of 0.1 s, so 0.2 s past the ending.
    mHeadless.StepSeconds(IntroVidCtrl::ENDING_SECONDS - IntroVidCtrl::ASSEMBLE_SECONDS -
                          CharIntroCtrl::GUARD_AFTER);
    EXPECT_TRUE(intro.BattleBtn->ActiveSelf());
    EXPECT_EQ(platform::Preferences::GetInt(IntroVidCtrl::DONE_KEY), 1);
    // The first tap reaches the last step and the second must not go beyond it.
    Tap();
    EXPECT_EQ(intro.mStep, IntroVidCtrl::LAST_STEP);
    Tap();
    EXPECT_EQ(intro.mStep, IntroVidCtrl::LAST_STEP);
}

TEST_F(IntroTest, SkippingAtAnyStepLoadsTheMainGameNoSoonerThanTheLoadingTime) {
    // Covers the first line, the march with the panel away, and the assembly after the last line.
    for (int taps : {0, 3, 8}) {
        SCOPED_TRACE(taps);
        // The pass before left the done mark and a SkipIntro event behind; without clearing both,
        // the checks below could pass on old data.
        platform::Preferences::DeleteAll();
        mEvents.mEvents.clear();
        IntroVidCtrl& intro = OpenIntro();
        for (int i = 0; i < taps; ++i) Tap();
        TapOn("IntroUI/SkipBtn");
        EXPECT_TRUE(Sent("SkipIntro"));
        EXPECT_EQ(platform::Preferences::GetInt(IntroVidCtrl::DONE_KEY), 1);
        EXPECT_FALSE(intro.mSkipBtn->ActiveSelf());
        EXPECT_TRUE(intro.mLoadingScreen->ActiveSelf());
        // The loading view takes every tap: the skip cannot be pressed twice.
        Tap();
        // The scene must still be the intro 0.1 s before the minimum time, and the main game must
        // follow within the next 0.5 s.
        mHeadless.StepSeconds(IntroVidCtrl::MIN_LOADING_SECONDS - 0.1f);
        EXPECT_EQ(World().Scenes().ActiveSceneName(), IntroVidCtrl::SCENE);
        EXPECT_EQ(intro.mLoadingText->mText, IntroVidCtrl::LOADING_TEXT);
        EXPECT_TRUE(
            World().StepUntil([&] { return World().Scenes().ActiveSceneName() == "MainGame"; }, 0.5f));
        mHeadless.StepFrames(2);
        // The main game's first open is guided.
        GameObject* guide = World().FindIncludingInactive("FirstOpenTutorial/TutMenu");
        ASSERT_NE(guide, nullptr);
        EXPECT_TRUE(guide->ActiveInHierarchy());
    }
}

TEST_F(IntroTest, TheBattleButtonLoadsTheMainGameOnceHoweverOftenItIsPressed) {
    IntroVidCtrl& intro = OpenIntro();
    // The handlers are called directly because the loading view would swallow real taps. The first
    // call wins: the later skip starts nothing and sends no SkipIntro event.
    intro.OnBattleClick();
    intro.OnBattleClick();
    intro.OnSkipIntro();
    EXPECT_FALSE(Sent("SkipIntro"));
    mHeadless.StepFrames(2);
    const platform::AsyncOperation* load = intro.Loading();
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(World().StepUntil([&] { return World().Scenes().ActiveSceneName() == "MainGame"; }, 2.0f));
}

TEST_F(IntroTest, AFirstStartOpensTheIntroAndALaterOneTheMainGame) {
    struct Case {
        int doneIntro;
        const char* scene;
    };
    for (const Case c : {Case{0, IntroVidCtrl::SCENE}, Case{1, "MainGame"}}) {
        SCOPED_TRACE(c.scene);
        // The mark is written before the loader scene opens, since that scene picks its route from
        // it: 0 leads to the intro, 1 to the main game.
        platform::Preferences::SetInt(IntroVidCtrl::DONE_KEY, c.doneIntro);
        ASSERT_TRUE(World().Scenes().LoadSceneNow("Loader"));
        EXPECT_TRUE(World().StepUntil([&] { return World().Scenes().ActiveSceneName() == c.scene; }, 3.0f));
    }
}

}  // namespace
