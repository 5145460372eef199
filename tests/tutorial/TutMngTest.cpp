// The guided tutorials: framing, the tap that presses the framed button, the pauses between steps, the
// done marks that make each guide run once, and damaged marks.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/ObjectLookup.h"
#include "support/LogGuard.h"
#include "tutorial/TutorialFixture.h"

namespace tuttest {
namespace {

// Runs guides over small made-up screens and checks what they frame, which taps they let through
// and when they move on. A test usually makes its buttons, hands them to MakeGuide, steps two
// frames so the first framing is done, then taps and steps time. TapOn returns the object that
// took the tap, while presses lists the buttons whose handlers ran; the two differ when the
// guide's overlay takes a tap and passes it on. Done marks live in the preferences, so tests that
// loop over several guides wipe them between passes.
class TutMngTest : public TutorialTest {
  protected:
    GameObject& Menu(TutMng& guide) { return *guide.mTutMenu.Get(); }
    // Returns the object that catches taps for the guide and does not tap anything itself; tests
    // compare it with the result of TapOn.
    GameObject& Tap(TutMng& guide) { return guide.mTapArea->GetGameObject(); }
    // An empty reference counts as hidden, and so does an active object under an inactive parent.
    bool Shown(const platform::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }
    /// The framed rectangle (the tap area) in screen pixels.
    ui::UiRect Hole(TutMng& guide) {
        return Tap(guide).GetComponent<ui::RectTransform>()->ScreenRect(platform::Screen::Size());
    }
};

TEST_F(TutMngTest, AGuideMarkedDoneNeverShows) {
    for (int type : {TUT_FIRST_OPEN, TUT_FIRST_BATTLE, TUT_INFINITI_BATTLE}) {
        SCOPED_TRACE(type);
        // The mark has to be there before the guide is made and stepped, as it would be for a
        // returning player.
        platform::Preferences::SetInt(TutMng::DoneKey(type), 1);
        // The type is part of the name because buttons of earlier passes stay at the same spot,
        // and presses then tells which one was hit.
        ui::Button& fight = MakeButton("Fight" + std::to_string(type), {0.0f, -300.0f});
        TutMng& guide = MakeGuide(type, {&fight});
        mHeadless.StepFrames(2);
        EXPECT_FALSE(guide.IsRunning());
        EXPECT_EQ(guide.Current(), nullptr);
        // The tap reaches the button itself, so no overlay of the guide lies over it.
        EXPECT_EQ(TapOn(fight.GetGameObject()), &fight.GetGameObject());
        EXPECT_EQ(presses, std::vector<std::string>{"Fight" + std::to_string(type)});
        presses.clear();
        platform::Preferences::DeleteAll();
    }
}

TEST_F(TutMngTest, TheFirstOpenGuideFramesTheButtonAndATapOnItPressesItOnceAndEndsTheGuide) {
    ui::Button& fight = MakeButton("Fight", {0.0f, -300.0f});
    TutMng& guide = MakeGuide(TUT_FIRST_OPEN, {&fight});
    mHeadless.StepFrames(2);
    ASSERT_TRUE(guide.IsRunning());
    EXPECT_EQ(guide.Current(), &fight);
    EXPECT_TRUE(Shown(guide.mHighLighUI));
    EXPECT_TRUE(Shown(guide.mPointerUI));
    EXPECT_TRUE(guide.IsMessageShown());
    EXPECT_EQ(guide.mText->mText, "My Commander, fight your first battle");
    // The lit hole covers the button.
    const ui::UiRect button =
        fight.GetGameObject().GetComponent<ui::RectTransform>()->ScreenRect(platform::Screen::Size());
    const ui::UiRect hole = Hole(guide);
    // The hole may be larger than the button but must not cut into it, hence bounds on each side
    // and not equality.
    EXPECT_LE(hole.x, button.x);
    EXPECT_GE(hole.XMax(), button.XMax());
    EXPECT_LE(hole.y, button.y);
    EXPECT_GE(hole.YMax(), button.YMax());

    // The overlay takes the tap, yet Fight appears in presses: the guide passes the press on to
    // the framed button.
    EXPECT_EQ(TapOn(fight.GetGameObject()), &Tap(guide));
    EXPECT_EQ(presses, std::vector<std::string>{"Fight"});
    // No frame is stepped after the tap, so the mark, the event and the end of the guide all have
    // to happen within the tap itself.
    EXPECT_EQ(platform::Preferences::GetInt("FirstOpen"), 1);
    EXPECT_TRUE(Sent("TUT_FirstOpen"));
    EXPECT_FALSE(guide.IsRunning());
    EXPECT_EQ(guide.mStep, 1);
    // Once the overlay is gone the screen takes taps again.
    EXPECT_EQ(TapOn(fight.GetGameObject()), &fight.GetGameObject());
}

TEST_F(TutMngTest, TapsOutsideTheFramedButtonAndTapsBetweenStepsPressNothing) {
    ui::Button& first = MakeButton("First", {-250.0f, 300.0f});
    ui::Button& second = MakeButton("Second", {250.0f, -300.0f});
    ui::Button& shop = MakeButton("Shop", {0.0f, 700.0f});
    TutMng& guide = MakeGuide(TUT_INFINITI_BATTLE, {&first, &second});
    mHeadless.StepFrames(2);
    // Elsewhere on the darkened screen: nothing below is pressed, the guide stays where it is.
    EXPECT_NE(TapOn(shop.GetGameObject()), &shop.GetGameObject());
    // The button of a later step is locked too until its turn comes.
    EXPECT_NE(TapOn(second.GetGameObject()), &second.GetGameObject());
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(guide.Current(), &first);

    TapOn(first.GetGameObject());
    EXPECT_EQ(presses, std::vector<std::string>{"First"});
    // During the pause before the next framing a second tap, even a fast double tap on the same spot,
    // presses nothing and does not move the words on.
    guide.OnUserClick();
    TapOn(first.GetGameObject());
    TapOn(shop.GetGameObject());
    EXPECT_EQ(presses, std::vector<std::string>{"First"});
    // The step count moves on with the tap, while the framing of that step comes only after the
    // delay. Extra taps in between must leave the count at 1.
    EXPECT_EQ(guide.mStep, 1);
    mHeadless.StepSeconds(TutMng::NEXT_STEP_DELAY + 0.05f);
    EXPECT_EQ(guide.Current(), &second);
    EXPECT_EQ(guide.mText->mText, "Roll to get more new troops.");
}

TEST_F(TutMngTest, TheFirstBattleGuideWaitsAfterEachStepAsLongAsTheBattleNeeds) {
    std::vector<ui::Button*> steps;
    // Places the buttons 150 apart, from y = -600 for step 0 to y = 300 for step 6, so each has
    // its own spot to tap.
    for (int i = 0; i < 7; ++i)
        steps.push_back(&MakeButton("Step" + std::to_string(i), {0.0f, -600.0f + 150.0f * i}));
    TutMng& guide = MakeGuide(TUT_FIRST_BATTLE, steps);
    mHeadless.StepFrames(2);
    struct Case {
        int step;
        float wait;  ///< seconds from the tap to the next framing
        bool bonusHighlight;
        const char* nextWords;  ///< the message of the following step, "" for none
    };
    const Case cases[] = {
        {0, 0.3f, false, "Choose your troops"},
        {1, 0.3f, false, ""},
        {2, 0.3f, false, ""},
        {3, 1.2f, false, "Speed up your portal to spawn troops faster"},
        {4, 2.8f, false, "Troops are stronger when in forms"},
        {5, 3.5f, true, "Attack enemy when your troop has advantage"},
    };
    EXPECT_EQ(guide.mText->mText, "Choose your booster");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(guide.Current(), steps[c.step]);
        TapOn(steps[c.step]->GetGameObject());
        // Brackets the wait by 0.1 s on either side. After step 3, with a wait of 1.2 s, nothing
        // is framed at 1.1 s and step 4 is framed at 1.3 s.
        mHeadless.StepSeconds(c.wait - 0.1f);
        EXPECT_EQ(guide.Current(), nullptr);
        // The bonus highlight appears during the pause after step 5 and stays through the last
        // step, until the tap on step 6 removes it.
        EXPECT_EQ(Shown(guide.mFormBonusHLight), c.bonusHighlight);
        mHeadless.StepSeconds(0.2f);
        EXPECT_EQ(guide.Current(), steps[c.step + 1]);
        // Steps 2 and 3 have no words, so their bubble must be hidden and not left showing the
        // previous message.
        EXPECT_EQ(guide.IsMessageShown(), std::string(c.nextWords) != "");
        if (guide.IsMessageShown()) {
            EXPECT_EQ(guide.mText->mText, c.nextWords);
        }
    }
    EXPECT_TRUE(Shown(guide.mFormBonusHLight));
    TapOn(steps[6]->GetGameObject());
    EXPECT_FALSE(Shown(guide.mFormBonusHLight));
    EXPECT_EQ(platform::Preferences::GetInt("FirstBattle"), 1);
    EXPECT_TRUE(Sent("TUT_FirstBattle"));
    // The last tap writes the done mark and sends the event at once, but the guide itself closes
    // later.
    EXPECT_TRUE(guide.IsRunning());
    mHeadless.StepSeconds(1.3f + TutMng::FIRST_BATTLE_CLOSE_DELAY + 0.1f);
    EXPECT_FALSE(guide.IsRunning());
    EXPECT_EQ(presses.size(), 7u);
}

TEST_F(TutMngTest, TheInfiniteGuideEndsWithAHintInTheMiddleForThreeSeconds) {
    ui::Button& roll = MakeButton("Roll", {0.0f, -500.0f});
    // With a single button the tap on it completes the steps, so the hint follows directly after
    // the usual delay.
    TutMng& guide = MakeGuide(TUT_INFINITI_BATTLE, {&roll});
    mHeadless.StepFrames(2);
    TapOn(roll.GetGameObject());
    EXPECT_EQ(platform::Preferences::GetInt("FirstInfinitiBattle"), 1);
    EXPECT_TRUE(Sent("TUT_Infinity"));
    mHeadless.StepSeconds(TutMng::NEXT_STEP_DELAY + 0.05f);
    ASSERT_TRUE(guide.IsMessageShown());
    EXPECT_EQ(guide.mText->mText, "Tap to screen to speed up troops.");
    // The text's parent is the bubble, and (270, 480) is the middle of a 540 by 960 screen.
    const Vector2 centre = CentreOf(guide.mText->GetTransform().Parent()->GetGameObject());
    EXPECT_NEAR(centre.x, 270.0f, 1.0f);
    EXPECT_NEAR(centre.y, 480.0f, 1.0f);
    // The hint lets the player tap the field at once.
    EXPECT_EQ(TapOn(roll.GetGameObject()), &roll.GetGameObject());
    // The hint has already been up for 0.05 s, so this stops 0.15 s before its end and the next
    // 0.3 s carry the guide 0.15 s past it.
    mHeadless.StepSeconds(TutMng::INFINITE_HINT_SECONDS - 0.2f);
    EXPECT_TRUE(guide.IsRunning());
    mHeadless.StepSeconds(0.3f);
    EXPECT_FALSE(guide.IsRunning());
}

TEST_F(TutMngTest, AGuideWithNoButtonsShowsItsOverlayButLocksNothing) {
    ui::Button& fight = MakeButton("Fight", {0.0f, -300.0f});
    TutMng& guide = MakeGuide(TUT_FIRST_OPEN, {});
    mHeadless.StepFrames(2);
    EXPECT_TRUE(guide.IsRunning());
    EXPECT_EQ(guide.Current(), nullptr);
    // With no step to press, a click must neither advance the count nor write the done mark.
    guide.OnUserClick();
    EXPECT_EQ(guide.mStep, 0);
    EXPECT_EQ(TapOn(fight.GetGameObject()), &fight.GetGameObject());
    EXPECT_EQ(platform::Preferences::GetInt("FirstOpen"), 0);
}

TEST_F(TutMngTest, TheEndOfBattleOneFinishesTheBattleGuideWhereverItStands) {
    ui::Button& boost = MakeButton("Boost", {0.0f, 0.0f});
    ui::Button& start = MakeButton("Start", {0.0f, -400.0f});
    TutMng& guide = MakeGuide(TUT_FIRST_BATTLE, {&boost, &start});
    mHeadless.StepFrames(2);
    TapOn(boost.GetGameObject());
    // The cast holds because a guide of type TUT_FIRST_BATTLE is a BattleTutorial; it would not be
    // valid for the other types.
    static_cast<BattleTutorial&>(guide).ForceFinishBattleTut();
    EXPECT_FALSE(guide.IsRunning());
    EXPECT_EQ(guide.mStep, 0);
    EXPECT_EQ(platform::Preferences::GetInt("FirstBattle"), 1);
    // The tap on Boost left a framing of Start pending. A second is well past the 0.3 s delay, so
    // this shows that the forced end cancelled it.
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(guide.Current(), nullptr);
    EXPECT_EQ(presses, std::vector<std::string>{"Boost"});
}

TEST_F(TutMngTest, ADisabledButtonIsNotPressedButTheGuideMovesOn) {
    ui::Button& speed = MakeButton("Speed", {0.0f, 0.0f});
    ui::Button& attack = MakeButton("Attack", {0.0f, -400.0f});
    speed.mInteractable = false;
    TutMng& guide = MakeGuide(TUT_FIRST_OPEN, {&speed, &attack});
    mHeadless.StepFrames(2);
    // The tap presses nothing but still completes the step; otherwise a disabled button would hold
    // the player in the guide.
    TapOn(speed.GetGameObject());
    EXPECT_TRUE(presses.empty());
    mHeadless.StepSeconds(0.4f);
    EXPECT_EQ(guide.Current(), &attack);
}

TEST_F(TutMngTest, AHiddenHelperButtonIsPressedThroughItsHandlersAndFramesWhatItStandsFor) {
    ui::Button& helper = MakeButton("Helper", {0.0f, 0.0f}, {10.0f, 10.0f});
    // An inactive button cannot be hit by a tap, so its handlers can only run if the guide calls
    // them.
    helper.GetGameObject().SetActive(false);
    GameObject& list = MakeElement(*mScreen, "List", {0.0f, 200.0f}, {600.0f, 200.0f});
    MakeElement(list, "Offer0", {-150.0f, 0.0f}, {250.0f, 180.0f});
    MakeElement(list, "Offer1", {150.0f, 0.0f}, {250.0f, 180.0f});
    TutMng& guide = MakeGuide(TUT_FIRST_BATTLE, {&helper});
    // The number after # is a child index counted from 0, so #1 is Offer1. The path is set before
    // the first frame, when the guide looks for what to frame.
    guide.mListFrameStep = {"Screen/List/#1"};
    mHeadless.StepFrames(2);
    const ui::UiRect offer = platform::FindChild(&list, "Offer1")
                                 ->GetComponent<ui::RectTransform>()
                                 ->ScreenRect(platform::Screen::Size());
    const ui::UiRect hole = Hole(guide);
    EXPECT_NEAR(hole.Center().x, offer.Center().x, 0.5f);
    EXPECT_NEAR(hole.Center().y, offer.Center().y, 0.5f);
    // The player taps the offer, and the press goes to the hidden helper of the same step.
    TapAt(offer.Center());
    EXPECT_EQ(presses, std::vector<std::string>{"Helper"});
}

TEST_F(TutMngTest, AStepWithoutAButtonPressesTheButtonItFrames) {
    GameObject& list = MakeElement(*mScreen, "Troops", {0.0f, -200.0f}, {600.0f, 200.0f});
    GameObject& entry = MakeElement(list, "Entry0", {-150.0f, 0.0f}, {160.0f, 160.0f});
    entry.AddComponent<ui::Image>();
    // The entry is not made by MakeButton, so it records its own press.
    entry.AddComponent<ui::Button>().AddListener([this] { presses.push_back("Entry0"); });
    ui::Button& fight = MakeButton("Fight", {0.0f, 500.0f});
    TutMng& guide = MakeGuide(TUT_FIRST_BATTLE, {nullptr, nullptr, &fight});
    // Paths go with the steps by index: the first null button takes #0, the entry, and the second
    // takes #5, which does not exist in a list of one child.
    guide.mListFrameStep = {"Screen/Troops/#0", "Screen/Troops/#5"};
    mHeadless.StepFrames(2);
    EXPECT_EQ(guide.Current(), entry.GetComponent<ui::Button>());
    EXPECT_EQ(guide.mText->mText, "Choose your booster");
    TapOn(entry);
    EXPECT_EQ(presses, std::vector<std::string>{"Entry0"});
    // The second step names nothing that exists: the guide goes on without it.
    mHeadless.StepSeconds(0.4f);
    EXPECT_EQ(guide.Current(), &fight);
    EXPECT_TRUE(testsupport::Logged("has no button"));
}

TEST_F(TutMngTest, AStepWhoseButtonIsNotOnScreenWaitsForItWithoutLockingTheScreen) {
    ui::Button& start = MakeButton("Start", {0.0f, -300.0f});
    ui::Button& other = MakeButton("Other", {0.0f, 300.0f});
    start.GetGameObject().SetActive(false);
    TutMng& guide = MakeGuide(TUT_FIRST_BATTLE, {&start});
    mHeadless.StepFrames(2);
    // While the button is hidden the overlay stays away, so a tap on Other still reaches it.
    EXPECT_FALSE(Shown(guide.mHighLighUI));
    EXPECT_EQ(TapOn(other.GetGameObject()), &other.GetGameObject());
    start.GetGameObject().SetActive(true);
    // A single frame is enough for the guide to notice the button and close the screen around it.
    mHeadless.StepFrames(1);
    EXPECT_TRUE(Shown(guide.mHighLighUI));
    EXPECT_NE(TapOn(other.GetGameObject()), &other.GetGameObject());
    TapOn(start.GetGameObject());
    // Other appears once, from the tap before the overlay came up; the tap after it was blocked.
    EXPECT_EQ(presses, (std::vector<std::string>{"Other", "Start"}));
}

TEST_F(TutMngTest, AStepThePlayerGotPastAnotherWayIsSkippedWithItsWords) {
    std::vector<ui::Button*> steps;
    for (int i = 0; i < 5; ++i)
        steps.push_back(&MakeButton("Step" + std::to_string(i), {0.0f, -600.0f + 250.0f * i}));
    TutMng& guide = MakeGuide(TUT_FIRST_BATTLE, steps);
    mHeadless.StepFrames(2);
    // Step 0 is framed normally first, so the skip below starts from a guide already under way.
    ASSERT_EQ(guide.Current(), steps[0]);
    // The booster was chosen and the battle started without the guide: their buttons are gone.
    for (int i : {0, 1, 2, 3}) steps[i]->GetGameObject().SetActive(false);
    mHeadless.StepFrames(1);
    // Unlike the test above, a later step's button is on screen, so the guide jumps to it over the
    // hidden ones and does not wait.
    EXPECT_EQ(guide.Current(), steps[4]);
    EXPECT_EQ(guide.mStep, 4);
    EXPECT_EQ(guide.mText->mText, "Speed up your portal to spawn troops faster");
    TapOn(steps[4]->GetGameObject());
    EXPECT_EQ(presses, std::vector<std::string>{"Step4"});
    // Step 4 is the last of the five, so this tap also finishes the guide although the first four
    // were never tapped.
    EXPECT_EQ(platform::Preferences::GetInt("FirstBattle"), 1);
}

TEST_F(TutMngTest, TheFrameFollowsAButtonThatMoves) {
    ui::Button& fight = MakeButton("Fight", {0.0f, -300.0f});
    TutMng& guide = MakeGuide(TUT_FIRST_OPEN, {&fight});
    mHeadless.StepFrames(2);
    // Moves the button without telling the guide, which therefore has to read the button's place
    // again in the next frame.
    fight.GetGameObject().GetComponent<ui::RectTransform>()->mAnchoredPosition = {200.0f, 100.0f};
    mHeadless.StepFrames(1);
    EXPECT_NEAR(Hole(guide).Center().x, CentreOf(fight.GetGameObject()).x, 0.5f);
    EXPECT_NEAR(Hole(guide).Center().y, CentreOf(fight.GetGameObject()).y, 0.5f);
}

TEST_F(TutMngTest, ADestroyedButtonIsLeftOutOfTheGuide) {
    ui::Button& gone = MakeButton("Gone", {0.0f, 0.0f});
    ui::Button& fight = MakeButton("Fight", {0.0f, -300.0f});
    TutMng& guide = MakeGuide(TUT_FIRST_OPEN, {&gone, &fight});
    // Destroyed after the guide was given the button but before its first frame, so the guide must
    // pass over the lost reference and start with Fight.
    world.DestroyImmediate(gone.GetGameObject());
    mHeadless.StepFrames(2);
    EXPECT_EQ(guide.Current(), &fight);
}

TEST_F(TutMngTest, ADamagedDoneMarkRunsTheGuideFromItsStartOrSkipsIt) {
    struct Case {
        const char* name;
        void (*write)();
        bool runs;
    };
    const Case cases[] = {
        {"larger number", [] { platform::Preferences::SetInt("FirstBattle", 3); }, false},
        {"negative", [] { platform::Preferences::SetInt("FirstBattle", -2); }, true},
        {"half", [] { platform::Preferences::SetFloat("FirstBattle", 0.5f); }, true},
        {"text", [] { platform::Preferences::SetString("FirstBattle", "half done"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the mark the previous case left, so only the value written next decides.
        platform::Preferences::DeleteAll();
        c.write();
        // Each case gets a canvas and a button of its own.
        GameObject& screen = MakeCanvas(std::string("Screen_") + c.name);
        GameObject& object = MakeElement(screen, "Boost", {0.0f, 0.0f}, {200.0f, 120.0f});
        auto& boost = object.AddComponent<ui::Button>();
        TutMng& guide = MakeGuide(TUT_FIRST_BATTLE, {&boost});
        mHeadless.StepFrames(2);
        EXPECT_EQ(guide.IsRunning(), c.runs);
        EXPECT_EQ(guide.Current() == &boost, c.runs);
        // The fallback of -9 would show a mark that is missing or unreadable as a number, so this
        // proves the damaged value was replaced: by 1 when it counts as done, by 0 when the guide
        // runs.
        EXPECT_EQ(platform::Preferences::GetInt("FirstBattle", -9), c.runs ? 0 : 1);
        EXPECT_TRUE(testsupport::Logged("FirstBattle"));
        // Closes the guide by hand, because the overlay of one still running would lie over the
        // next case.
        guide.mTutMenu->SetActive(false);
        guide.GetGameObject().SetActive(false);
    }
}

TEST_F(TutMngTest, EveryMessageFitsItsBubbleInPortraitAndLandscapeWindows) {
    // The closing hint is added by hand because it does not come from MessageFor.
    std::vector<std::string> messages{"Tap to screen to speed up troops."};
    for (int type : {TUT_FIRST_OPEN, TUT_FIRST_BATTLE, TUT_INFINITI_BATTLE}) {
        // Goes past the seven steps of the battle test; steps without words give an empty string
        // and are left out.
        for (int step = 0; step < 10; ++step) {
            if (std::string m = TutMng::MessageFor(type, step); !m.empty()) messages.push_back(m);
        }
    }
    // The hint plus 11 step messages. A changed count shows that a message was added or lost, so
    // the list here still covers them.
    EXPECT_EQ(messages.size(), 12u);
    ui::Button& button = MakeButton("Button", {0.0f, 0.0f});
    TutMng& guide = MakeGuide(TUT_FIRST_OPEN, {&button});
    mHeadless.StepFrames(2);
    for (Vector2 window : {Vector2{540.0f, 960.0f}, Vector2{960.0f, 540.0f}, Vector2{1280.0f, 720.0f}}) {
        platform::Screen::SetSize(static_cast<int>(window.x), static_cast<int>(window.y));
        // One frame lets the guide and its bubble settle at the new window size before they are
        // measured.
        mHeadless.StepFrames(1);
        const GameObject& bubble = guide.mText->GetTransform().Parent()->GetGameObject();
        const ui::UiRect onScreen =
            bubble.GetComponent<ui::RectTransform>()->ScreenRect(platform::Screen::Size());
        EXPECT_GE(onScreen.x, 0.0f);
        EXPECT_GE(onScreen.y, 0.0f);
        EXPECT_LE(onScreen.XMax(), window.x);
        EXPECT_LE(onScreen.YMax(), window.y);
        for (const std::string& message : messages) {
            SCOPED_TRACE(message + " at " + std::to_string(window.x));
            guide.mText->mText = message;
            // The layout is asked for straight after the text changes, with no frame in between.
            const ui::TextLayout& layout = guide.mText->Layout();
            EXPECT_FALSE(layout.overflows);
            // Checked along with the overflow, so a message cannot pass just by being set in
            // smaller type.
            EXPECT_GE(layout.fontSize, 32);
        }
    }
}

}  // namespace
}  // namespace tuttest
