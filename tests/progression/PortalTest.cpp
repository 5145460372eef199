// A portal widget and its popup: the unlock and the upgrades with their prices and intervals, the marker,
// the captions, the top level, and a step paid once when tapped twice.
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "platform/core/ObjectLookup.h"
#include "platform/io/Resources.h"
#include "progression/PortalCtrl.h"
#include "progression/PortalPopup.h"

namespace progressiontest {
namespace {

using platform::GameObject;
namespace ui = platform::ui;

// Tests a portal widget built by hand with the popup loaded from the assets. Opening the detail
// menu ties the popup to the widget, and each upgrade then takes cash from the profile and updates
// both the widget and the portal's entry in the profile. The setup therefore gives the same
// starting values to the profile's list and to InitData(), and tests check the two sides against
// each other.
class PortalTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        GameObject& canvas = MakeCanvas("MainCanVas");
        popup =
            platform::Resources::Instantiate("UI/Menus/PortalPopup", &canvas)->GetComponent<PortalPopup>();
        GameObject& widget = MakeElement(canvas, "Portal1");
        marker = &MakeElement(widget, "Marker").AddComponent<ui::Image>();
        portal = &widget.AddComponent<PortalCtrl>();
        portal->mPortalImage.Reset(marker);
        portal->mDetailPopup.Reset(&popup->GetGameObject());
        world.Step();
        PlayerProfile& p = Player(0, 0);
        // Values run id, level, unlock battle, interval, price. Level 0 means locked, so portal 1
        // starts locked at 6 seconds and a price of 100.
        p.GetArmyProfile().mListPortal = {{0, 1, 0, 6.0f, 100}, {1, 0, 7, 6.0f, 100}};
        portal->InitData(1, 0, 6.0f, 100);
    }
    ui::Button& Upgrade() { return *popup->mUpgradeBtn; }
    // Looks the entry up anew on each call, by position: portal 1 is the second in the list.
    const playerProfile::PortalDef& Saved() {
        return PlayerProfile::Instance().GetArmyProfile().mListPortal[1];
    }

    PortalPopup* popup = nullptr;
    PortalCtrl* portal = nullptr;
    ui::Image* marker = nullptr;
};

TEST_F(PortalTest, ALockedPortalUnlocksForItsPriceWithoutChangingItsInterval) {
    EXPECT_EQ(marker->mColor, PortalCtrl::LOCKED_COLOR);
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_CASH, 99);
    portal->OnOpenDetailMenu();
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->mUpgradeTxt->mText, "Unlock");
    EXPECT_EQ(popup->mSpeedTxt->mText, "Speed: 6s");
    EXPECT_FALSE(Upgrade().mInteractable);
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_CASH, 1);
    // Redraws the popup with the cash now at exactly 100, so the button can be clicked.
    popup->UpdateUI();
    ASSERT_TRUE(Upgrade().Click());
    popup->OnUpgrade();  // the second tap of the frame finds no cash
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(portal->mLevel, 1);
    EXPECT_EQ(Saved().mLevel, 1);
    EXPECT_FLOAT_EQ(Saved().mSpeed, 6.0f);
    // The unlock raises the next price from 100 to 190 but leaves the interval at 6 seconds; only
    // later steps shorten it.
    EXPECT_EQ(Saved().unlockCost, 190);
    EXPECT_EQ(marker->mColor, PortalCtrl::OPEN_COLOR);
    EXPECT_EQ(popup->mUpgradeTxt->mText, "Upgrade");
    EXPECT_EQ(popup->mCostTxt->mText, "190");
}

TEST_F(PortalTest, UpgradesShortenTheIntervalUpToTheTopLevel) {
    // The exact sum of five steps, so a wrong price at any of them would leave cash over or stop
    // the climb early. Each price is 1.9 times the one before with the fraction dropped: 361 * 1.9
    // = 685.9 gives 685.
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_CASH, 100 + 190 + 361 + 685 + 1301);
    portal->OnOpenDetailMenu();
    // Indexed by level - 1: the unlock to level 1 keeps 6 seconds, and each further level takes
    // off half a second.
    const float intervals[] = {6.0f, 5.5f, 5.0f, 4.5f, 4.0f};
    for (int level = 1; level <= 5; ++level) {
        popup->OnUpgrade();
        EXPECT_EQ(portal->mLevel, level);
        EXPECT_FLOAT_EQ(portal->mSpd, intervals[level - 1]);
    }
    // The price still advances on the last step, 1301 to 2471, although nothing more can be bought
    // with it.
    EXPECT_EQ(Saved().unlockCost, 2471);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(popup->mUpgradeTxt->mText, "Max Lvl");
    EXPECT_FALSE(Upgrade().mInteractable);
    EXPECT_FALSE(popup->upgadeValueTxt->ActiveSelf());
    EXPECT_EQ(popup->mSpeedTxt->mText, "Speed: 4s");
    // More than the 2471 on record, so the refusal comes from the top level and not from a lack of
    // cash.
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_CASH, 10'000);
    popup->OnUpgrade();
    EXPECT_EQ(portal->mLevel, 5) << "no step beyond the top level";
    EXPECT_EQ(Cash(), 10'000);
}

}  // namespace
}  // namespace progressiontest
