// The troops screen and the troop detail screen built from their layouts: the grid, the initial-troop
// chooser and its raise, the detail's stats, unlock and upgrade, the arrows, and the way back.
#include <gtest/gtest.h>

#include <string>

#include "ProgressionFixture.h"
#include "platform/core/ObjectLookup.h"
#include "platform/io/Resources.h"
#include "progression/InitialTroopCtrl.h"
#include "progression/TroopDetail3DCtrl.h"
#include "progression/TroopDetailMenu.h"
#include "progression/TroopsMenu.h"

namespace progressiontest {
namespace {

using platform::FindChild;
using platform::GameObject;
namespace ui = platform::ui;

// Instantiates the troops screen and the troop detail screen under one canvas, then drives them
// through their own handlers and reads back texts, buttons and visibility. Both screens draw on
// the shared PlayerProfile, so a test sets the profile first and then calls OnEnter or
// InitTroopByID to make the screen read it again. The troops screen opens the detail screen from a
// tile or a locked chooser item, and leaving the detail brings it back. The screen pointers do not
// own anything; the world does.
class TroopScreensTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        GameObject& canvas = MakeCanvas("MainCanVas");
        ASSERT_NE(platform::Resources::Instantiate("UI/Menus/TroopMenu", &canvas), nullptr);
        ASSERT_NE(platform::Resources::Instantiate("UI/Menus/TroopDetailMenu", &canvas), nullptr);
        // The step comes after both layouts exist and before the lookups, so the screens have been
        // through a frame when a test first uses them. A failed assertion here keeps the test body
        // from running with a null screen.
        world.Step();
        troops = platform::FindComponentOn<TroopsMenu>(world, "MainCanVas/TroopMenu");
        detail = platform::FindComponentOn<TroopDetailMenu>(world, "MainCanVas/TroopDetailMenu");
        ASSERT_NE(troops, nullptr);
        ASSERT_NE(detail, nullptr);
    }
    std::string Text(GameObject* root, const char* path) {
        auto* t = platform::ComponentOn<ui::Text>(FindChild(root, path));
        return t ? t->mText : "<none>";
    }
    std::string DetailText(const platform::Ref<ui::Text>& text) { return text ? text->mText : "<none>"; }
    ui::Button& RaiseButton() { return *troops->mUpdateInitTroopBtn; }
    // Checks the whole parent chain, so an active child under a hidden parent counts as hidden,
    // and so does a null object.
    bool Shown(GameObject* object) { return object && object->ActiveInHierarchy(); }

    TroopsMenu* troops = nullptr;
    TroopDetailMenu* detail = nullptr;
};

TEST_F(TroopScreensTest, TheGridListsTheTenTroopsInScreenOrder) {
    Player(1000, 0, {{0, 1, 2}, {1, 3, 0}});
    troops->OnEnter();
    GameObject* grid = troops->mListTroopObj.Get();
    ASSERT_EQ(grid->GetTransform().ChildCount(), 10);
    // The ids are not contiguous: 50 follows 7, so a tile's place in the grid cannot be used as
    // its troop id.
    const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 50, 51};
    for (int i = 0; i < 10; ++i) {
        auto* tile = platform::ChildAt(grid, i)->GetComponent<TroopPreview>();
        EXPECT_EQ(tile->mTroopId, order[i]);
    }
    TroopPreview& archer = *troops->TileOf(1);
    EXPECT_EQ(archer.mLevel->mText, "3");
    // The mName text carries the card count here. The next level asks for five cards per current
    // level, so level 3 reads 0/15, while a locked troop needs a single card and reads 0/1.
    EXPECT_EQ(archer.mName->mText, "0/15");
    EXPECT_EQ(archer.mCost->mText, std::to_string(UpgradeCost(1, 3)));
    TroopPreview& golem = *troops->TileOf(7);
    EXPECT_EQ(golem.mLevel->mText, "0");
    EXPECT_EQ(golem.mName->mText, "0/1");
    EXPECT_TRUE(golem.mLockIcon->ActiveSelf());
    EXPECT_EQ(golem.mImage->mSprite, "UI/TroopIcons/troop_7_shadow");
    troops->OnEnter();  // later entries refresh the same tiles
    EXPECT_EQ(grid->GetTransform().ChildCount(), 10);
    EXPECT_EQ(golem.mCost->mText, "Unlock");
}

TEST_F(TroopScreensTest, AnUpgradeableTileShowsItsMarkerOnlyWithCardsAndCoins) {
    const int cost = UpgradeCost(0, 1);
    // Troop 0 has all 5 cards and exactly the price, which is enough. Troop 2 has 4 of 5 cards,
    // and that alone keeps its marker off.
    Player(cost, 0, {{0, 1, 5}, {2, 1, 4}});
    troops->OnEnter();
    EXPECT_TRUE(troops->TileOf(0)->mUpgradeable->ActiveSelf());
    EXPECT_FALSE(troops->TileOf(2)->mUpgradeable->ActiveSelf());
    Player(cost - 1, 0, {{0, 1, 5}});
    troops->OnEnter();
    EXPECT_FALSE(troops->TileOf(0)->mUpgradeable->ActiveSelf());
}

TEST_F(TroopScreensTest, TheRaiseButtonWantsMoreCoinsThanItsPrice) {
    Player(300, 0, {{0, 1, 0}});
    troops->OnEnter();
    EXPECT_FALSE(RaiseButton().mInteractable);
    Player(301, 0, {{0, 1, 0}});
    troops->OnEnter();
    // Click goes through the button, which must be interactable. The raise pays 300 of 301 coins
    // and doubles the price to 600, so the button has to switch itself off without another
    // OnEnter.
    ASSERT_TRUE(RaiseButton().Click());
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(PlayerProfile::Instance().mNumOfInitialTroop, 6);
    EXPECT_EQ(troops->mCurrentIniforTxt->mText, "Initial Troops: 6");
    EXPECT_EQ(Text(&RaiseButton().GetGameObject(), "Text_Gold"), "600");
    EXPECT_FALSE(RaiseButton().mInteractable);
    troops->OnUpdateInitTroop();  // a second tap before the refresh pays nothing
    EXPECT_EQ(Coins(), 1);
}

TEST_F(TroopScreensTest, At25InitialTroopsTheRaiseReadsMax) {
    // The large balance rules out a lack of coins, so the disabled button can only come from the
    // limit of 25.
    Player(1 << 30, 0, {{0, 1, 0}});
    PlayerProfile::Instance().mNumOfInitialTroop = 25;
    troops->OnEnter();
    EXPECT_EQ(Text(&RaiseButton().GetGameObject(), "Text_Gold"), "Max");
    EXPECT_FALSE(Shown(FindChild(&RaiseButton().GetGameObject(), "Icon_Gold")));
    EXPECT_FALSE(RaiseButton().mInteractable);
}

TEST_F(TroopScreensTest, TheChooserOffersFiveTroopsAndASingleUnitCountsAsOne) {
    Player(0, 0, {{0, 1, 0}, {50, 1, 0}});
    troops->OnEnter();
    world.Step();
    GameObject* list = troops->mListInitialTroop.Get();
    ASSERT_EQ(list->GetTransform().ChildCount(), 5);
    const int ids[] = {0, 1, 2, 50, 51};
    for (int i = 0; i < 5; ++i) {
        auto* item = platform::ChildAt(list, i)->GetComponent<InitialTroopCtrl>();
        EXPECT_EQ(item->mTroopId, ids[i]);
        // The profile owns troops 0 and 50, so the lock panel is expected on the other three
        // items.
        EXPECT_EQ(Shown(FindChild(&item->GetGameObject(), "LockPanel")), ids[i] != 0 && ids[i] != 50);
    }
    platform::ChildAt(list, 3)->GetComponent<InitialTroopCtrl>()->OnClick();
    EXPECT_EQ(PlayerProfile::Instance().mCurrentInitiTroopId, 50);
    // The profile still counts several initial troops; the text reads 1 because the chosen troop
    // 50 is a single unit. Entering the screen again must keep that choice.
    EXPECT_EQ(troops->mCurrentIniforTxt->mText, "Initial Troops: 1");
    EXPECT_TRUE(Shown(FindChild(platform::ChildAt(list, 3), "choosedImg")));
    EXPECT_FALSE(Shown(FindChild(platform::ChildAt(list, 0), "choosedImg")));
    troops->OnEnter();
    world.Step();
    EXPECT_EQ(troops->mCurrentIniforTxt->mText, "Initial Troops: 1");
}

TEST_F(TroopScreensTest, ALockedChooserItemOpensItsTroopsDetail) {
    Player(0, 0, {{0, 1, 0}});
    troops->OnEnter();
    // The item at index 4 is troop 51, which the profile does not own. Its click must open the
    // detail and leave the chosen initial troop alone.
    platform::ChildAt(troops->mListInitialTroop.Get(), 4)->GetComponent<InitialTroopCtrl>()->OnClick();
    EXPECT_FALSE(troops->GetGameObject().ActiveSelf());
    EXPECT_TRUE(detail->GetGameObject().ActiveSelf());
    EXPECT_EQ(detail->mTroopId, 51);
    detail->OnExit();
    EXPECT_TRUE(troops->GetGameObject().ActiveSelf());
    EXPECT_FALSE(detail->GetGameObject().ActiveSelf());
}

TEST_F(TroopScreensTest, ATroopWithCardsUnlocksFromItsDetailOnce) {
    Player(0, 0, {{0, 1, 0}});
    troops->OnEnter();
    troops->TileOf(4)->OnClick();
    EXPECT_EQ(DetailText(detail->mLevelTxt), "Locked");
    EXPECT_EQ(DetailText(detail->CardTxt), "Card: 0/1");
    EXPECT_FALSE(detail->mUpdateBtn->mInteractable);
    EXPECT_EQ(detail->mUpdateBtn->GetGameObject().GetComponent<ui::Image>()->mColor,
              TroopDetailMenu::BLOCKED_COLOR);

    // AddCard works for a troop the profile has no entry for yet. The detail does not follow the
    // profile by itself, so InitTroopByID is called to redraw it.
    PlayerProfile::Instance().GetArmyProfile().AddCard(4, 5);
    detail->InitTroopByID(4);
    EXPECT_EQ(DetailText(detail->CardTxt), "Card: 5/1");
    EXPECT_EQ(DetailText(detail->mUpdateTxt), "Unlock");
    ASSERT_TRUE(detail->mUpdateBtn->mInteractable);
    detail->OnUpgradeTroop();
    // The second call must not spend another card: 5 cards less one for the unlock leaves 4 at
    // level 1.
    detail->OnUpgradeTroop();
    EXPECT_EQ(*Troop(4), (playerProfile::ArmyDefine{4, 1, 4}));
    EXPECT_TRUE(detail->mWindow_FX->ActiveSelf());
    // The unlock effect is still showing right after the tap and must be gone within 2.5 seconds;
    // the new level and card texts are checked after that.
    mHeadless.StepSeconds(2.5f);
    EXPECT_FALSE(detail->mWindow_FX->ActiveSelf());
    EXPECT_EQ(DetailText(detail->mLevelTxt), "Level 1");
    EXPECT_EQ(DetailText(detail->CardTxt), "Card: 4/5");
}

TEST_F(TroopScreensTest, ALockedTroopShowsItsSilhouetteAloneAndItsFigureOnceUnlocked) {
    GameObject& preview = world.CreateObject("TroopDetail3D");
    auto& view = preview.AddComponent<TroopDetail3DCtrl>();
    GameObject& mage = world.CreateObject("Mage", &preview);
    // Only the mage figure is linked, as troop 4 is the one this test opens.
    view.mMage.Reset(&mage);
    Player(0, 0, {{0, 1, 0}});
    PlayerProfile::Instance().GetArmyProfile().AddCard(4, 1);
    troops->OnEnter();
    troops->TileOf(4)->OnClick();
    EXPECT_EQ(DetailText(detail->mLevelTxt), "Locked");
    EXPECT_FALSE(mage.ActiveSelf()) << "only the silhouette picture shows";
    detail->OnUpgradeTroop();
    mHeadless.StepSeconds(2.5f);
    EXPECT_EQ(DetailText(detail->mLevelTxt), "Level 1");
    EXPECT_TRUE(mage.ActiveSelf()) << "the unlocked troop's own figure";
}

TEST_F(TroopScreensTest, ALevelUpAsksForTheCardsAndShowsTheGains) {
    const int cost = UpgradeCost(2, 2);
    // The coins cover the price with 10 to spare, so the tenth card is all that is missing. Until
    // it arrives the button is off and the health gain stays hidden.
    Player(cost + 10, 0, {{2, 2, 9}});
    detail->OnEnter(2);
    EXPECT_EQ(DetailText(detail->CardTxt), "Card: 9/10");
    EXPECT_FALSE(detail->mUpdateBtn->mInteractable);
    EXPECT_FALSE(detail->mHPUp->GetGameObject().ActiveSelf());

    PlayerProfile::Instance().GetArmyProfile().AddCard(2, 1);
    detail->InitTroopByID(2);
    EXPECT_EQ(DetailText(detail->mUpdateTxt), "Lvl 3 Upgrade");
    ASSERT_TRUE(detail->mUpdateBtn->mInteractable);
    const auto& levels = armyConfig::ArmyConfig::Instance().GetTroopConfigById(2)->mDictionaryAttribute;
    // The gain is the difference between the next level's health and the current one's, while mHP
    // keeps showing level 2 until the upgrade is paid.
    EXPECT_EQ(DetailText(detail->mHPUp), "+" + std::to_string(levels.at(3).mHp - levels.at(2).mHp));
    EXPECT_EQ(DetailText(detail->mHP), std::to_string(levels.at(2).mHp));
    detail->OnUpgradeTroop();
    detail->OnUpgradeTroop();  // the second tap of the same frame pays nothing
    EXPECT_EQ(*Troop(2), (playerProfile::ArmyDefine{2, 3, 0}));
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(DetailText(detail->mLevelTxt), "Level 3");
    EXPECT_EQ(DetailText(detail->mHP), std::to_string(levels.at(3).mHp));
}

TEST_F(TroopScreensTest, AtTheLastLevelTheUpgradeButtonIsHidden) {
    const auto& levels = armyConfig::ArmyConfig::Instance().GetTroopConfigById(0)->mDictionaryAttribute;
    // The last key of the ordered level table is the top level. Cards and coins are plentiful, so
    // the button can only be hidden because no level follows.
    Player(1 << 30, 0, {{0, levels.rbegin()->first, 500}});
    detail->OnEnter(0);
    EXPECT_FALSE(detail->mUpdateBtn->GetGameObject().ActiveSelf());
}

TEST_F(TroopScreensTest, TheArrowsStepThroughTheTroopsAndWrap) {
    struct Case {
        int from, step, to;
    };
    // Steps follow the screen order 0 to 7, 50, 51, so 7 goes on to 50 and 50 back to 7. Past
    // either end the step wraps: 51 to 0 and 0 to 51.
    const Case cases[] = {{0, 1, 1},   {7, 1, 50},  {50, 1, 51},  {51, 1, 0},
                          {0, -1, 51}, {50, -1, 7}, {51, -1, 50}, {3, -1, 2}};
    for (const Case& c : cases) EXPECT_EQ(TroopDetailMenu::SteppedTroopId(c.from, c.step), c.to) << c.from;
    Player(0, 0);
    detail->OnEnter(51);
    EXPECT_FALSE(detail->mRightBtn->GetGameObject().ActiveSelf());
    EXPECT_TRUE(detail->mLeftBtn->GetGameObject().ActiveSelf());
    // The right arrow is hidden at troop 51, but ShowTroop called directly still wraps to troop 0,
    // where the left arrow is hidden instead.
    detail->ShowTroop(1);
    EXPECT_EQ(detail->mTroopId, 0);
    EXPECT_FALSE(detail->mLeftBtn->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace progressiontest
