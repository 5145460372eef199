// The message popup and the rate popup built from their template: texts, buttons, callbacks, one copy.
#include <gtest/gtest.h>

#include "platform/io/Resources.h"
#include "shell/ShellFixture.h"
#include "widgets/PopupMng.h"

namespace shelltest {
namespace {

/// Stands in for the app root: counts the store page openings.
class FakeGameMng : public platform::Component, public PopupMng::RateGameHandler {
  public:
    // Implements the handler interface through which the popup asks for a rating, so the count
    // shows whether a press got through and how often.
    void RateUs() override { ++rated; }
    int rated = 0;
};

// Gives each test a popup made from the real template, so the tests also cover the references and
// button wiring stored in it.
class PopupMngTest : public ShellTest {
  protected:
    void SetUp() override {
        // The base fixture has to be ready first, since the template is instantiated into its
        // world.
        ShellTest::SetUp();
        GameObject* object = platform::Resources::Instantiate("Templates/UI/Popups/PopupMng");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // `popups` without checking it for null.
        ASSERT_NE(object, nullptr);
        popups = object->GetComponent<PopupMng>();
        ASSERT_NE(popups, nullptr);
        // One step lets the new objects start up before a test looks at them.
        world.Step();
    }
    bool Shown(const platform::Ref<GameObject>& object) const {
        // An empty or destroyed reference counts as not shown, so a negative check alone doesn't
        // prove that the object exists.
        return object && object->ActiveInHierarchy();
    }
    bool Shown(const platform::Ref<ui::Button>& button) const {
        return button && button->GetGameObject().ActiveInHierarchy();
    }

    // Not owned here: the object belongs to the world.
    PopupMng* popups = nullptr;
};

TEST_F(PopupMngTest, StartsHiddenAndShowsTheTextWithTheButtonsOfItsType) {
    // The copy from the template registers itself as the instance, so code using the static
    // accessor reaches this same popup.
    EXPECT_EQ(PopupMng::Instance(), popups);
    EXPECT_FALSE(Shown(popups->mPopup));
    EXPECT_FALSE(Shown(popups->mRatePopup));

    popups->ShowPopup("Buy the pack?", PopupMng::POPUP_OPTION, nullptr, nullptr);
    EXPECT_TRUE(Shown(popups->mPopup));
    EXPECT_EQ(popups->mTextInfor->mText, "Buy the pack?");
    EXPECT_TRUE(Shown(popups->mOkBtn));
    EXPECT_TRUE(Shown(popups->mCancleBtn));

    // A confirm popup over an open option popup takes its text and hides cancel again.
    popups->ShowPopup("No Ads available.", PopupMng::POPUP_CONFIRM, nullptr, nullptr);
    EXPECT_EQ(popups->mTextInfor->mText, "No Ads available.");
    EXPECT_TRUE(Shown(popups->mOkBtn));
    EXPECT_FALSE(Shown(popups->mCancleBtn));
}

TEST_F(PopupMngTest, AChoiceNamesItsButtonsAndTheNextPopupHasOkAndCancelAgain) {
    // Reads the caption from the button's child named `Label` on each call, so it gives the
    // current text. The lookup expects the template to have that child with a Text on it.
    const auto label = [](platform::ui::Button* button) {
        return button->GetGameObject()
            .GetTransform()
            .Find("Label")
            ->GetGameObject()
            .GetComponent<ui::Text>()
            ->mText;
    };
    int endless = 0;
    popups->ShowChoice("Campaign complete!", "Battles", nullptr, "Endless", [&endless] { ++endless; });
    EXPECT_TRUE(Shown(popups->mCancleBtn));
    EXPECT_EQ(label(popups->mOkBtn.Get()), "Battles");
    EXPECT_EQ(label(popups->mCancleBtn.Get()), "Endless");
    // The second callback belongs to the cancel button, so pressing it runs the `Endless` choice.
    popups->OnCancleClick();
    EXPECT_EQ(endless, 1);

    // ShowChoice changed captions on buttons that ShowPopup shares, so ShowPopup has to write the
    // default ones back or `Battles` and `Endless` would remain.
    popups->ShowPopup("Buy the pack?", PopupMng::POPUP_OPTION, nullptr, nullptr);
    EXPECT_EQ(label(popups->mOkBtn.Get()), "OK");
    EXPECT_EQ(label(popups->mCancleBtn.Get()), "Cancel");
}

TEST_F(PopupMngTest, EachButtonHidesThePopupThenRunsItsOwnCallback) {
    struct Case {
        const char* name;
        bool pressOk;
        int okRuns;
        int cancelRuns;
    };
    for (const Case& c : {Case{"ok", true, 1, 0}, Case{"cancel", false, 0, 1}}) {
        SCOPED_TRACE(c.name);
        int ok = 0;
        int cancel = 0;
        bool hiddenWhenCalled = false;
        popups->ShowPopup(
            "Sure?", PopupMng::POPUP_OPTION,
            [&] {
                ++ok;
                // Records the state from inside the callback. The popup must already be hidden by
                // then, because hiding it afterwards would also close a new popup that the
                // callback had opened.
                hiddenWhenCalled = !Shown(popups->mPopup);
            },
            [&] {
                ++cancel;
                hiddenWhenCalled = !Shown(popups->mPopup);
            });
        // Goes through the button's own click rather than the handler, so the listener wiring is
        // tested too.
        ASSERT_TRUE((c.pressOk ? popups->mOkBtn : popups->mCancleBtn)->Click());
        EXPECT_FALSE(Shown(popups->mPopup));
        EXPECT_TRUE(hiddenWhenCalled);
        EXPECT_EQ(ok, c.okRuns);
        EXPECT_EQ(cancel, c.cancelRuns);
    }
}

TEST_F(PopupMngTest, OkWithoutCallbackOnlyHidesAndTheBattleReachesItThroughItsLink) {
    // The link sits on the same object as the popup and passes its messages on, which lets a
    // caller show one through MessagePopup alone.
    MessagePopup* link = popups->GetGameObject().GetComponent<MessagePopup>();
    ASSERT_NE(link, nullptr);
    link->ShowPopup("You don't have enough coin.", MessagePopup::POPUP_CONFIRM);
    EXPECT_EQ(popups->mTextInfor->mText, "You don't have enough coin.");
    EXPECT_FALSE(Shown(popups->mCancleBtn));
    // No callback was given, so OK must cope with an empty one and still hide the popup.
    popups->OnOkClick();
    EXPECT_FALSE(Shown(popups->mPopup));
}

TEST_F(PopupMngTest, RatePopupRatesThroughTheAppRootOrJustCloses) {
    popups->ShowRateGame();
    EXPECT_TRUE(Shown(popups->mRatePopup));
    ASSERT_TRUE(popups->mRateLaterBtn->Click());
    EXPECT_FALSE(Shown(popups->mRatePopup));

    // Without an app root the rate button only closes the popup.
    popups->ShowRateGame();
    ASSERT_TRUE(popups->mRateBtn->Click());
    EXPECT_FALSE(Shown(popups->mRatePopup));

    // The app root is added long after the popup was built, so the handler can't have been looked
    // up once at startup.
    auto& root = world.CreateObject("GameMng").AddComponent<FakeGameMng>();
    popups->ShowRateGame();
    ASSERT_TRUE(popups->mRateBtn->Click());
    EXPECT_FALSE(Shown(popups->mRatePopup));
    // The count is exactly 1, so the earlier press without a root wasn't saved up and the `later`
    // button didn't rate.
    EXPECT_EQ(root.rated, 1);
}

TEST_F(PopupMngTest, KeepsItsFirstCopyAcrossSceneLoadsAndALaterCopyRemovesItself) {
    EXPECT_TRUE(world.IsPersistent(popups->GetGameObject()));
    GameObject* second = platform::Resources::Instantiate("Templates/UI/Popups/PopupMng");
    ASSERT_NE(second, nullptr);
    // A reference notices that its object is gone, whereas the raw pointer would dangle after the
    // step below.
    const platform::Ref<GameObject> secondRef(second);
    world.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(PopupMng::Instance(), popups);
    // The first copy still works, wired to its own buttons only.
    popups->ShowPopup("Still here", PopupMng::POPUP_CONFIRM, nullptr, nullptr);
    EXPECT_TRUE(Shown(popups->mPopup));
}

}  // namespace
}  // namespace shelltest
