// The pointing hand, the dialogue chains, the growing highlight, the tutorial keeper's step and where the
// pointer and the bubble go around a framed button.
#include <string>
#include <vector>

#include "platform/core/ObjectLookup.h"
#include "profile/PlayerProfile.h"
#include "progression/TutorialPointer.h"
#include "tutorial/DialogBox.h"
#include "tutorial/HandTutCtrl.h"
#include "tutorial/HandTutStarter.h"
#include "tutorial/TutorialDialogs.h"
#include "tutorial/TutorialFixture.h"
#include "tutorial/TutorialManager.h"

namespace tuttest {
namespace {

// Tests the tutorial helpers in isolation: a hand that walks through points, chains of dialog
// boxes, a growing highlight, a stored step counter and the placement maths for pointer and
// bubble. The component tests build small hierarchies on the fixture's screen, drive them by
// direct calls, clicks and stepped time, and check active flags, positions and saved preferences.
// Several objects are deactivated while they are set up, because activation is what starts them.
// The placement tests call plain functions on rectangles and need no world.
class HandTutCtrlTest : public TutorialTest {
  protected:
    HandTutCtrl& MakeHand(std::vector<Vector2> points) {
        GameObject& hand = MakeElement(*mScreen, "TutHand", {}, {90.0f, 90.0f});
        // The image is the hand's first child because ImageShown looks it up at index 0.
        MakeElement(hand, "Image").AddComponent<ui::Image>();
        auto& ctrl = hand.AddComponent<HandTutCtrl>();
        ctrl.mListPoint = std::move(points);
        return ctrl;
    }
    static bool ImageShown(HandTutCtrl& hand) {
        GameObject* image = platform::ChildAt(&hand.GetGameObject(), 0);
        // Both flags matter: between two points the hand object stays active while its image child
        // is switched off.
        return hand.GetGameObject().ActiveInHierarchy() && image && image->ActiveSelf();
    }
    static Vector2 At(HandTutCtrl& hand) {
        return hand.GetGameObject().GetComponent<ui::RectTransform>()->mAnchoredPosition;
    }
};

// The number of actions equals the number of points: two move the hand on, and the third has no
// point left, so it ends the sequence.
TEST_F(HandTutCtrlTest, AHandWithThreePointsNeedsThreeActionsAndOnlyTheLastMarksItDone) {
    HandTutCtrl& hand = MakeHand({{10.0f, 20.0f}, {30.0f, 40.0f}, {50.0f, 60.0f}});
    hand.ActiveTutSequence();
    EXPECT_TRUE(ImageShown(hand));
    EXPECT_EQ(At(hand).x, 10.0f);
    for (int action = 1; action <= 2; ++action) {
        SCOPED_TRACE(action);
        hand.OnNextStep();
        EXPECT_FALSE(ImageShown(hand));
        // Stops 0.1 s short of the delay, where the image must still be hidden. The next 0.2 s
        // ends 0.1 s past it, so the two checks enclose the moment the hand returns.
        mHeadless.StepSeconds(HandTutCtrl::NEXT_POINT_DELAY - 0.1f);
        EXPECT_FALSE(ImageShown(hand));
        mHeadless.StepSeconds(0.2f);
        EXPECT_TRUE(ImageShown(hand));
        // Point 0 was shown at the start, so action 1 leads to {30, 40} and action 2 to {50, 60}.
        EXPECT_EQ(At(hand), hand.mListPoint[action]);
        EXPECT_FALSE(HandTutCtrl::IsDone());
    }
    hand.OnNextStep();
    EXPECT_FALSE(hand.GetGameObject().ActiveSelf());
    // Completion is kept in the preferences rather than in the hand, which is why the static
    // IsDone can answer without an instance.
    EXPECT_EQ(platform::Preferences::GetInt("TUT_INIT_TROOP"), 1);
    EXPECT_TRUE(HandTutCtrl::IsDone());
}

TEST_F(HandTutCtrlTest, AHandWithoutPointsStaysAway) {
    HandTutCtrl& hand = MakeHand({});
    // MakeHand leaves the hand active, so it is hidden first. Otherwise the check couldn't tell
    // that starting an empty sequence doesn't show it.
    hand.GetGameObject().SetActive(false);
    hand.ActiveTutSequence();
    EXPECT_FALSE(hand.GetGameObject().ActiveSelf());
}

TEST_F(HandTutCtrlTest, APointGivenAsAnObjectFollowsIt) {
    GameObject& target = MakeElement(*mScreen, "Raise", {120.0f, -200.0f});
    HandTutCtrl& hand = MakeHand({});
    // The target is named by its path in the hierarchy, and one target counts as a step even
    // though the list of points is empty.
    hand.mListTarget = {"Screen/Raise"};
    hand.ActiveTutSequence();
    // The target's offset is from the centre of a 1080 by 1920 canvas, while the hand's position
    // is measured from the corner. An offset of {120, -200} thus becomes {660, 760}.
    EXPECT_NEAR(At(hand).x, 540.0f + 120.0f, 0.5f);
    EXPECT_NEAR(At(hand).y, 960.0f - 200.0f, 0.5f);
    target.GetComponent<ui::RectTransform>()->mAnchoredPosition = {0.0f, 0.0f};
    // The target's position is read again as frames pass, so one frame after the move the hand is
    // back at x = 540.
    mHeadless.StepFrames(1);
    EXPECT_NEAR(At(hand).x, 540.0f, 0.5f);
}

TEST_F(HandTutCtrlTest, TheScreensMoveTheHandOnAndHideAnyOtherPointer) {
    HandTutCtrl& hand = MakeHand({{0.0f, 0.0f}, {10.0f, 10.0f}});
    hand.ActiveTutSequence();
    platform::Ref<GameObject> handRef(&hand.GetGameObject());
    // A pointer that carries a HandTutCtrl is moved on by a step. With two points the first
    // advance leaves it active at step 1, while a plain object is simply hidden.
    progression::AdvancePointer(handRef);
    EXPECT_EQ(hand.mStep, 1);
    EXPECT_TRUE(hand.GetGameObject().ActiveSelf());
    GameObject& plain = MakeElement(*mScreen, "Plain");
    platform::Ref<GameObject> plainRef(&plain);
    progression::AdvancePointer(plainRef);
    EXPECT_FALSE(plain.ActiveSelf());
    // A hidden pointer is left alone.
    progression::AdvancePointer(plainRef);
    EXPECT_FALSE(plain.ActiveSelf());
}

TEST_F(HandTutCtrlTest, TheHandStartsOnTheMainMenuAfterTheFirstVictoryWithCoinsForTheRaise) {
    GameObject& menu = MakeElement(*mScreen, "MainMenu");
    GameObject& hint = MakeElement(*mScreen, "Hint");
    HandTutCtrl& hand = MakeHand({{0.0f, 0.0f}, {10.0f, 10.0f}});
    hand.GetGameObject().SetActive(false);
    auto& starter = world.CreateObject("Starter").AddComponent<HandTutStarter>();
    starter.mHand.Reset(&hand);
    starter.mShownWith.Reset(&menu);
    starter.mHiddenWith.Reset(&hint);
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    // The profile is a shared instance, so the test works on it in place and puts this copy back
    // at the end for the tests that follow.
    const playerProfile::PlayerProfile saved = profile;
    struct Case {
        const char* name;
        int battle;
        int coins;
        bool menuShown;
        bool hintShown;
        bool done;
        bool due;
    };
    // After the first row, each row breaks one condition and gives the others values that would
    // pass, so a wrong answer points to that condition. The coin rows mark the boundary: 301
    // against a price of 300 is due, exactly 300 is not.
    const Case cases[] = {
        {"ready", 2, 301, true, false, false, true},
        {"before the first victory", 1, 5000, true, false, false, false},
        {"exactly the price", 2, 300, true, false, false, false},
        {"on another screen", 2, 5000, false, false, false, false},
        {"with the new-troop hint", 2, 5000, true, true, false, false},
        {"already walked", 3, 5000, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a blank profile keeps the coins added for one row from piling up into the
        // next.
        profile = playerProfile::PlayerProfile{};
        profile.mCurrentBattleID = c.battle;
        profile.GetInventoryProfile().AddItem(playerProfile::ITEM_COIND, c.coins);
        profile.SetNextLvlInitTroop(300);
        menu.SetActive(c.menuShown);
        hint.SetActive(c.hintShown);
        platform::Preferences::SetInt("TUT_INIT_TROOP", c.done ? 1 : 0);
        EXPECT_EQ(starter.IsDue(), c.due);
    }
    // The last row isn't due, so running the starter for two frames must leave the hand hidden.
    mHeadless.StepFrames(2);
    EXPECT_FALSE(hand.GetGameObject().ActiveSelf());
    profile = saved;
}

// Fixture for dialog chains. Box `i` belongs to text `i`, but the two counts are given separately
// so that a test can make them differ.
class DialogsTest : public TutorialTest {
  protected:
    /// A chain of `boxes` bubbles, hidden, each with a panel, a text and an OK button.
    TutorialDialogs& MakeChain(std::vector<std::string> texts, int boxes) {
        GameObject& chain = MakeElement(*mScreen, "Chain");
        // Activation shows the first text, so the chain stays hidden until its texts, boxes and
        // callbacks are in place.
        chain.SetActive(false);
        auto& dialogs = chain.AddComponent<TutorialDialogs>();
        dialogs.texts = std::move(texts);
        for (int i = 0; i < boxes; ++i) {
            GameObject& object = MakeElement(chain, "Box" + std::to_string(i), {0.0f, 300.0f * i});
            object.SetActive(false);
            GameObject& panel = MakeElement(object, "Panel");
            panel.SetActive(false);
            auto& box = object.AddComponent<DialogBox>();
            box._chatPanel.Reset(&panel);
            box._chatText.Reset(&MakeElement(panel, "Text").AddComponent<ui::Text>());
            GameObject& ok = MakeElement(object, "Ok");
            ok.AddComponent<ui::Image>();
            box._okBtn.Reset(&ok.AddComponent<ui::Button>());
            dialogs.dialogBoxes.emplace_back(&box);
        }
        return dialogs;
    }
    static bool BoxShown(TutorialDialogs& chain, int i) {
        // Checks the whole hierarchy, so a box also counts as hidden when only its chain has been
        // switched off.
        return chain.dialogBoxes[i]->GetGameObject().ActiveInHierarchy();
    }
};

TEST_F(DialogsTest, TheChainShowsEachTextInItsBoxAndEndsAfterTheLast) {
    TutorialDialogs& chain = MakeChain({"Welcome", "Fight", "Win"}, 3);
    int done = 0;
    std::vector<int> counts;
    chain._DoneCallback = [&done] { ++done; };
    chain._DoneStepCallback = [&counts](int count) { counts.push_back(count); };
    // Switching the chain on is the first step: it shows box 0 and reports count 1.
    chain.GetGameObject().SetActive(true);
    EXPECT_TRUE(BoxShown(chain, 0));
    EXPECT_EQ(chain.dialogBoxes[0]->_chatText->mText, "Welcome");
    EXPECT_TRUE(chain._whichBubble);
    // The OK button of the shown box goes on.
    EXPECT_TRUE(chain.dialogBoxes[0]->_okBtn->Click());
    EXPECT_FALSE(BoxShown(chain, 0));
    EXPECT_TRUE(BoxShown(chain, 1));
    EXPECT_EQ(chain.dialogBoxes[1]->_chatText->mText, "Fight");
    chain.ShowNext();
    EXPECT_EQ(chain.dialogBoxes[2]->_chatText->mText, "Win");
    EXPECT_EQ(done, 0);
    chain.ShowNext();
    EXPECT_FALSE(chain.GetGameObject().ActiveSelf());
    EXPECT_EQ(done, 1);
    // The step callback also runs for the call that ends the chain. Three texts give counts 1 to
    // 3, and the closing ShowNext gives 4 along with the single done callback.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DialogsTest, AMissingBoxOrAnEmptyChainShowsNothingAndNeverFails) {
    TutorialDialogs& shortChain = MakeChain({"One", "Two"}, 1);
    shortChain.GetGameObject().SetActive(true);
    shortChain.ShowNext();
    EXPECT_FALSE(BoxShown(shortChain, 0));
    // The second text has no box, so box 0 is hidden and nothing replaces it. The chain stays
    // active because it hasn't yet gone past its last text.
    EXPECT_TRUE(shortChain.GetGameObject().ActiveSelf());

    TutorialDialogs& empty = MakeChain({}, 0);
    int done = 0;
    empty._DoneCallback = [&done] { ++done; };
    empty.GetGameObject().SetActive(true);
    // With no texts, activation itself is already past the end, so the chain reports done and
    // hides at once.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(empty.GetGameObject().ActiveSelf());
}

TEST_F(DialogsTest, ABoxThatHidesOnOkClosesItselfAndAHiddenBoxLetsGoOfItsButton) {
    TutorialDialogs& chain = MakeChain({"Only", "Next"}, 2);
    chain.dialogBoxes[0]->hideTutorOnOk = true;
    chain.GetGameObject().SetActive(true);
    ui::Button& ok = *chain.dialogBoxes[0]->_okBtn.Get();
    ok.Click();
    EXPECT_FALSE(BoxShown(chain, 0));
    EXPECT_FALSE(BoxShown(chain, 1));
    // With `hideTutorOnOk` set, OK closes the box without advancing: the count stays at 1 and box
    // 1 isn't opened.
    EXPECT_EQ(chain._count, 1);
    // A hidden box removes its listener, so showing it again can't leave two listeners that would
    // advance the chain twice per click.
    EXPECT_EQ(ok.onClick.Count(), 0u);
    // The index is zero-based, so 1 opens the second box. Opening a box directly leaves the count
    // alone.
    chain.ShowSpecificDialog(1);
    EXPECT_TRUE(BoxShown(chain, 1));
    EXPECT_EQ(chain._count, 1);
}

TEST_F(TutorialTest, TheHighlightGrowsFromItsInitialToItsTargetScaleInHalfASecond) {
    GameObject& frame = MakeElement(*mScreen, "Frame");
    // Hidden until both scales are set, because activation applies the initial scale.
    frame.SetActive(false);
    auto& grow = frame.AddComponent<TutorialHighlighter>();
    grow.initialScale = {0.5f, 0.25f};
    grow.targetScale = {1.0f, 2.0f};
    frame.SetActive(true);
    EXPECT_EQ(frame.GetTransform().LocalScale(), (platform::Vector3{0.5f, 0.25f, 0.0f}));
    // Going 0.05 s past the growth time also shows that the scale stops at its target instead of
    // overshooting.
    mHeadless.StepSeconds(TutorialHighlighter::GROW_SECONDS + 0.05f);
    EXPECT_EQ(frame.GetTransform().LocalScale(), (platform::Vector3{1.0f, 2.0f, 0.0f}));
}

TEST_F(TutorialTest, TheTutorialKeeperReadsAndKeepsItsStepAndTurnsANegativeOneIntoTheFirst) {
    struct Case {
        int stored;
        int read;
    };
    for (const Case c : {Case{4, 4}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.stored);
        platform::Preferences::SetInt("TutStep", c.stored);
        GameObject& object = world.CreateObject("Keeper");
        auto& keeper = object.AddComponent<TutorialManager>();
        // One frame gives the keeper time to load the stored step before it is read.
        mHeadless.StepFrames(1);
        EXPECT_EQ(keeper.GetTutorialStep(), c.read);
        keeper.SetTutorialStep(c.read + 1);
        EXPECT_EQ(platform::Preferences::GetInt("TutStep"), c.read + 1);
        // Forgets this keeper, so the one made for the next row isn't taken for a second copy of
        // the singleton.
        TutorialManager::ResetSingleton();
    }
}

TEST(TutorialFrameTest, ThePointerStandsOverTheButtonOrUnderItWhenTheTopIsTooNear) {
    const Vector2 space{1080.0f, 1920.0f};
    // Rectangles are x, y, width, height with y pointing up. This button spans x 440 to 640 and
    // ends at y = 400, so a pointer above it is centred on 540 and starts higher than 400.
    const tutorial::PointerPlace over =
        tutorial::PlacePointer({440.0f, 300.0f, 200.0f, 100.0f}, {90.0f, 90.0f}, space);
    EXPECT_FALSE(over.below);
    EXPECT_NEAR(over.rect.Center().x, 540.0f, 0.01f);
    EXPECT_GT(over.rect.y, 400.0f);
    // The button's top is at 1910, which leaves 10 units under the screen edge for a pointer 90
    // high, so it goes below. Centred on x = 60 it would start at 15, still on screen.
    const tutorial::PointerPlace under =
        tutorial::PlacePointer({0.0f, 1850.0f, 120.0f, 60.0f}, {90.0f, 90.0f}, space);
    EXPECT_TRUE(under.below);
    EXPECT_LT(under.rect.YMax(), 1850.0f);
    EXPECT_GE(under.rect.x, 0.0f);
}

TEST(TutorialFrameTest, TheBubbleTakesTheRoomierSideAndStaysOnScreen) {
    const Vector2 portrait{1080.0f, 1920.0f};
    const ui::UiRect low{440.0f, 300.0f, 200.0f, 100.0f};
    // The button covers y 300 to 400, leaving 300 units below and 1520 above, so the bubble goes
    // above.
    const ui::UiRect above = tutorial::PlaceBubble(low, low, 920.0f, 190.0f, portrait);
    EXPECT_GT(above.y, low.YMax());
    EXPECT_EQ(above.width, 920.0f);
    const ui::UiRect high{440.0f, 1600.0f, 200.0f, 100.0f};
    // Here the button covers 1600 to 1700, leaving only 220 units above against 1600 below, so the
    // side flips.
    const ui::UiRect below = tutorial::PlaceBubble(high, high, 920.0f, 190.0f, portrait);
    EXPECT_LT(below.YMax(), high.y);
    const Vector2 narrow{600.0f, 300.0f};
    const ui::UiRect squeezed =
        tutorial::PlaceBubble({200.0f, 100.0f, 200.0f, 100.0f}, {}, 920.0f, 190.0f, narrow);
    EXPECT_EQ(squeezed.width, 600.0f - 2.0f * tutorial::SAFE_MARGIN);
    EXPECT_GE(squeezed.y, 0.0f);
    EXPECT_LE(squeezed.YMax(), narrow.y);
}

}  // namespace
}  // namespace tuttest
