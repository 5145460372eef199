// The first infinite battle's guide: the initial troops, the roll and the fight button, then the hint to
// tap for speed; it runs once.
#include "infinite/InfiniteFixture.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tutorial/TutMng.h"

namespace infinitetest {
namespace {

class InfiniteGuideTest : public InfiniteTest {
  protected:
    TutMng& Guide() { return *platform::FindComponentOn<TutMng>(World(), "FirstInfinitiBattleTutorial"); }
    std::string Words() { return Guide().IsMessageShown() ? Guide().mText->mText : ""; }
    /// A finger on the framed button, through the guide's overlay.
    void TapFramed() {
        platform::GameObject& hole = Guide().mTapArea->GetGameObject();
        ASSERT_TRUE(hole.ActiveInHierarchy());
        const auto* rect = hole.GetComponent<platform::ui::RectTransform>();
        World().System<platform::ui::InputRouter>().Tap(rect->ScreenRect(platform::Screen::Size()).Center());
    }
};

TEST_F(InfiniteGuideTest, TheGuideWalksThroughTheChoiceTheRollAndTheFightOnce) {
    OpenMode();
    StepSeconds(0.2f);
    ASSERT_TRUE(Guide().IsRunning());
    EXPECT_EQ(Guide().Current(), Guide().mListUIObjStep[0].Get());
    EXPECT_EQ(Words(), "Choose your initial troops for the battle");
    TapFramed();
    StepSeconds(TutMng::NEXT_STEP_DELAY + 0.05f);
    EXPECT_EQ(Words(), "Roll to get more new troops.");
    TapFramed();
    StepSeconds(TutMng::NEXT_STEP_DELAY + 0.05f);
    EXPECT_EQ(Words(), "Start battle. Keep your army survives as long as possible.");
    TapFramed();
    EXPECT_EQ(Mode()->GetRunState(), InfinitiGameMng::eRunState::FIGHTING);
    EXPECT_EQ(platform::Preferences::GetInt("FirstInfinitiBattle"), 1);
    EXPECT_EQ(Events("TUT_Infinity"), 1);
    StepSeconds(TutMng::NEXT_STEP_DELAY + 0.05f);
    EXPECT_EQ(Words(), "Tap to screen to speed up troops.");
    StepSeconds(TutMng::INFINITE_HINT_SECONDS);
    EXPECT_FALSE(Guide().IsRunning());
}

}  // namespace
}  // namespace infinitetest
