// The commander screen: the knight and the mage bought with cash and chosen, the choice cleared and made
// again, and the archer shown as coming soon and never sold.
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "platform/core/ObjectLookup.h"
#include "platform/io/Resources.h"
#include "progression/Commander3D.h"
#include "progression/CommanderMenu.h"
#include "widgets/PopupMng.h"

namespace progressiontest {
namespace {

using platform::ChildAt;
using platform::GameObject;
namespace ui = platform::ui;

// Drives the commander menu through the handlers its buttons use, then compares what the screen
// shows with the player's profile and cash. The setup creates the 3D viewer, the popup manager and
// the menu, and steps the world once before a test begins. Each test then prepares the player
// first and calls OnEnter() afterwards, so that the menu opens on that state. Later changes go
// through the menu and are read back from the same profile.
class CommanderScreenTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        platform::Resources::Instantiate("Previews/Commander3D")->SetName("Commander3D");
        platform::Resources::Instantiate("UI/Popups/PopupMng")->SetName("PopupMng");
        GameObject& canvas = MakeCanvas("MainCanVas");
        menu = platform::Resources::Instantiate("UI/Menus/CommanderMenu", &canvas)
                   ->GetComponent<CommanderMenu>();
        world.Step();
    }
    // A missing object counts as hidden, and so does an active one under an inactive parent.
    bool Shown(const platform::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }
    std::string SelectCaption() {
        return ChildAt(menu->mSelectBtn.Get(), 0)->GetComponent<ui::Text>()->mText;
    }
    // False at whichever stage is missing: no manager, no popup created, or a popup switched off.
    bool PopupShown() {
        PopupMng* popups = PopupMng::Instance();
        return popups && popups->mPopup && popups->mPopup->ActiveSelf();
    }

    CommanderMenu* menu = nullptr;
};

TEST_F(CommanderScreenTest, TheKnightCostsExactly1850AndBecomesTheChosenHero) {
    // One short of the price, so the first attempt must open the popup and leave cash and hero
    // alone; the single unit added later makes 1850 and the purchase ends at 0.
    PlayerProfile& p = Player(0, 1849);
    menu->OnEnter();
    EXPECT_EQ(menu->mCurrentHeroId, 0);
    EXPECT_TRUE(Shown(menu->mUnlockBtn));
    EXPECT_FALSE(Shown(menu->mSelectBtn));
    menu->OnUnclockChar();
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Cash(), 1849);
    EXPECT_FALSE(p.IsHeroUnlocked(0));
    p.GetInventoryProfile().AddItem(ITEM_CASH, 1);
    menu->OnUnclockChar();
    menu->OnUnclockChar();  // a second tap pays nothing more
    EXPECT_EQ(Cash(), 0);
    EXPECT_TRUE(p.IsHeroUnlocked(0));
    // Buying on this screen also chooses the hero, whereas UnlockHero() on the profile alone
    // leaves the choice at -1.
    EXPECT_EQ(p.mCurrentHero, 0);
    EXPECT_FALSE(Shown(menu->mUnlockBtn));
    EXPECT_TRUE(Shown(menu->mSelectBtn));
}

TEST_F(CommanderScreenTest, SelectClearsTheChoiceAndMakesItAgain) {
    PlayerProfile& p = Player(0, 0);
    p.UnlockHero(1);
    p.SetCurrentHero(1);
    menu->OnEnter();
    menu->ShowCommander(1);
    EXPECT_EQ(SelectCaption(), "Unselect");
    EXPECT_TRUE(Shown(menu->mMageSkills));
    EXPECT_FALSE(Shown(menu->mKnightSkills));
    menu->OnUserSelected();
    EXPECT_EQ(p.mCurrentHero, -1);
    EXPECT_EQ(SelectCaption(), "Select");
    menu->OnUserSelected();
    EXPECT_EQ(p.mCurrentHero, 1);
    // The two spellings are both expected: showing a chosen hero gives "Unselect", choosing again
    // by tap gives "Un-Select". Changing either caption has to be matched here.
    EXPECT_EQ(SelectCaption(), "Un-Select");
}

TEST_F(CommanderScreenTest, TheArcherIsComingSoonAndNotForSale) {
    // Over a billion in cash, which still fits an int, so a refusal cannot be put down to the
    // price.
    PlayerProfile& p = Player(0, 1 << 30);
    menu->OnEnter();
    menu->ShowCommander(2);
    EXPECT_TRUE(Shown(menu->mCommingSoonBtn));
    EXPECT_TRUE(Shown(menu->mArcherSkills));
    EXPECT_FALSE(Shown(menu->mSelectBtn));
    EXPECT_FALSE(Shown(menu->mUnlockBtn));
    menu->OnUnclockChar();
    EXPECT_FALSE(p.IsHeroUnlocked(2));
    EXPECT_EQ(Cash(), 1 << 30);
    Commander3D* viewer = Commander3D::Instance();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->mArcher->ActiveSelf());
    EXPECT_FALSE(viewer->mSwordMan->ActiveSelf());
}

}  // namespace
}  // namespace progressiontest
