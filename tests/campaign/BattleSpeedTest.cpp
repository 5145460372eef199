// The battle's speed button: ×1 ↔ ×2 on a tap, remembered between battles, and always ×1 once the battle
// is gone, whatever the preferences say.
#include <gtest/gtest.h>

#include <string>

#include "campaign/BattleSpeedCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/io/Preferences.h"
#include "platform/io/TempFolder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::GameObject;

class BattleSpeedTest : public testing::Test {
  protected:
    void SetUp() override { platform::Preferences::Open(mFolder.Path() / "prefs.json"); }
    void TearDown() override { platform::Preferences::Close(); }

    /// The speed button as the battle scene has it: a button with a label and the speed component.
    BattleSpeedCtrl& MakeButton() {
        GameObject& button = h.world().CreateObject("Button_Speed");
        button.AddComponent<platform::ui::RectTransform>();
        button.AddComponent<platform::ui::Button>();
        GameObject& label = h.world().CreateObject("Label", &button);
        mLabel = &label.AddComponent<platform::ui::Text>();
        auto& speed = button.AddComponent<BattleSpeedCtrl>();
        speed.mLabel = mLabel;
        return speed;
    }
    int StepsPerFrame() { return h.world().GetTime().StepsPerFrame(); }

    iotest::TempFolder mFolder;
    testsupport::HeadlessWorld h;
    platform::ui::Text* mLabel = nullptr;
};

TEST_F(BattleSpeedTest, ATapDoublesTheStepsAndASecondTapRestoresThem) {
    BattleSpeedCtrl& speed = MakeButton();
    h.StepFrames(1);
    EXPECT_EQ(StepsPerFrame(), 1);
    EXPECT_EQ(mLabel->mText, "x1");

    ASSERT_TRUE(speed.GetGameObject().GetComponent<platform::ui::Button>()->Click());
    EXPECT_EQ(StepsPerFrame(), 2);
    EXPECT_EQ(mLabel->mText, "x2");
    EXPECT_EQ(platform::Preferences::GetInt(BattleSpeedCtrl::SPEED_PREF), 2);

    speed.GetGameObject().GetComponent<platform::ui::Button>()->Click();
    EXPECT_EQ(StepsPerFrame(), 1);
    EXPECT_EQ(platform::Preferences::GetInt(BattleSpeedCtrl::SPEED_PREF), 1);
}

TEST_F(BattleSpeedTest, TheSavedSpeedIsAppliedWhenTheBattleOpensAndDroppedWhenItCloses) {
    struct Case {
        int saved;
        int expected;
    };
    // Only the fast speed is taken from the file; anything else a hand edit left plays at ×1.
    for (const Case c : {Case{2, 2}, Case{1, 1}, Case{0, 1}, Case{4, 1}, Case{-3, 1}}) {
        platform::Preferences::SetInt(BattleSpeedCtrl::SPEED_PREF, c.saved);
        BattleSpeedCtrl& speed = MakeButton();
        EXPECT_EQ(StepsPerFrame(), c.expected) << "saved " << c.saved;
        EXPECT_EQ(speed.Speed(), c.expected) << "saved " << c.saved;
        h.world().Destroy(speed.GetGameObject());
        h.StepFrames(1);
        EXPECT_EQ(StepsPerFrame(), 1) << "after the battle, saved " << c.saved;
    }
}

}  // namespace
