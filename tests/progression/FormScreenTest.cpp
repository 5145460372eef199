// The formation screen and its live preview: the slots soldiers march to, the unlock and upgrade with
// cash, the next level's values, the choice for battle, and the preview's soldiers arriving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "platform/core/ObjectLookup.h"
#include "platform/io/Resources.h"
#include "progression/FormPreviewCtrl.h"
#include "progression/Forms_Menu.h"
#include "progression/ProgressionRules.h"

namespace progressiontest {
namespace {

using platform::ChildAt;
using platform::FindChild;
using platform::GameObject;
using platform::Vector3;
namespace ui = platform::ui;

// Checks the slot arithmetic of the formation preview by itself, then the formations menu together
// with that preview. The player's list of formation id and level pairs is the shared state: a test
// fills it before OnEnter(), and the menu's unlock, upgrade and selection change the same profile.
// ShowForm() both redraws the menu for one formation and makes the preview march to its layout.
// Prices and bonuses are read from the army configuration, so the expectations follow the data
// when it is rebalanced.
TEST(FormPreviewSlots, FurtherPassesOverTheSlotsStandOneRowBackEach) {
    std::vector<Vector3> slots;
    // Each slot's x equals its index, so the x of a result tells which slot was picked and z tells
    // how far back the row stands.
    for (int i = 0; i < 9; ++i) slots.push_back({static_cast<float>(i), 0.0f, 4.0f});
    struct Case {
        int index;
        Vector3 target;
    };
    // With nine slots, index 17 is one full pass plus 8: slot 8, moved back once, so z goes from 4
    // to 6.5. Index 26 is two passes plus 8, so z becomes 4 + 2 * 2.5 = 9.
    const Case cases[] = {{0, {0, 0, 4}},     {8, {8, 0, 4}},  {9, {0, 0, 6.5f}},
                          {17, {8, 0, 6.5f}}, {18, {0, 0, 9}}, {26, {8, 0, 9}}};
    for (const Case& c : cases) {
        const Vector3 t = FormPreviewCtrl::SlotTarget(slots, c.index);
        EXPECT_FLOAT_EQ(t.x, c.target.x) << c.index;
        EXPECT_FLOAT_EQ(t.z, c.target.z) << c.index;
    }
}

class FormScreenTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        preview = platform::Resources::Instantiate("Previews/Form3d")->GetComponent<FormPreviewCtrl>();
        preview->GetGameObject().SetName("Form3d");
        GameObject& canvas = MakeCanvas("MainCanVas");
        menu = platform::Resources::Instantiate("UI/Menus/FormsMenu", &canvas)->GetComponent<Forms_Menu>();
        world.Step();
        preview->Initial();
    }
    // Both lookups are dereferenced directly, so the formation and the level have to exist in the
    // configuration. Levels count from 1.
    const armyConfig::FormAttribute& Level(int form, int level) {
        return *armyConfig::ArmyConfig::Instance().GetFormConfigById(form)->GetAttributeByLevel(level);
    }
    bool Shown(GameObject* object) { return object && object->ActiveInHierarchy(); }
    // The marker is the first child of the formation's button, and the button is found by
    // position, so the order of the buttons must match the formation ids.
    GameObject* Marker(int form) { return ChildAt(ChildAt(menu->mContentBtn.Get(), form), 0); }

    FormPreviewCtrl* preview = nullptr;
    Forms_Menu* menu = nullptr;
};

TEST_F(FormScreenTest, TheSoldiersMarchIntoTheLayoutOnDisplay) {
    ASSERT_EQ(preview->mListTroop.size(), 27u);
    Player(0, 0).GetArmyProfile().mListForm = {{0, 1}, {2, 1}};
    menu->OnEnter();
    menu->ShowForm(2);
    EXPECT_EQ(preview->mShownForm, 2);
    // Time for the soldiers to finish marching before their positions are compared.
    mHeadless.StepSeconds(8.0f);
    std::vector<Vector3> slots;
    for (GameObject* slot :
         FindChild(&preview->GetGameObject(), "ListForm/Form2")->GetTransform().Children()) {
        // Collected in child order, since SlotTarget() picks a slot by its place in this list.
        slots.push_back(slot->GetTransform().Position());
    }
    for (const auto& soldier : preview->mListTroop) {
        const auto* march = soldier->GetComponent<PreviewSoldier>();
        const Vector3 want = FormPreviewCtrl::SlotTarget(slots, march->mIndexInForm);
        // A soldier may stop a little short of its slot, so arrival is a distance below 0.11 and
        // not an exact match.
        EXPECT_LT((soldier->GetTransform().Position() - want).Magnitude(), 0.11f) << march->mIndexInForm;
        EXPECT_FALSE(march->mMarching);
    }
}

TEST_F(FormScreenTest, ALockedFormationUnlocksForItsFirstLevelsCash) {
    const int price = Level(3, 1).mCost;
    PlayerProfile& p = Player(0, price - 1);
    p.GetArmyProfile().mListForm = {{0, 1}};
    menu->OnEnter();
    menu->ShowForm(3);
    EXPECT_EQ(menu->mUpgradeTxt->mText, "Locked");
    EXPECT_EQ(menu->mTextCost->mText, std::to_string(price));
    EXPECT_FALSE(menu->mUpgradeBtn->mInteractable);
    EXPECT_FALSE(Shown(Marker(3)));
    p.GetInventoryProfile().AddItem(ITEM_CASH, 1);
    // Shown again because the button's state is checked after a redraw with the added cash.
    menu->ShowForm(3);
    ASSERT_TRUE(menu->mUpgradeBtn->mInteractable);
    menu->UpGradeForm();
    menu->UpGradeForm();  // a second tap of the same frame buys nothing more
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(progression::FormLevel(p.GetArmyProfile(), 3), 1);
    EXPECT_TRUE(Shown(Marker(3)));
    // The cash and the level were already changed by the tap; the wait is for the menu's unlocking
    // phase, after which the caption offers level 2 while the bonus shown is still that of level
    // 1.
    mHeadless.StepSeconds(4.0f);
    EXPECT_FALSE(menu->IsUnlocking());
    EXPECT_EQ(menu->mUpgradeTxt->mText, "Lvl 2 Upgrade");
    EXPECT_EQ(menu->mDef->mText, "+" + std::to_string(Level(3, 1).mDefBonus) + "%");
    EXPECT_EQ(preview->mShownForm, 3);
}

TEST_F(FormScreenTest, TheNextLevelsValuesShowOnlyWhenTheCashCoversIt) {
    const int next = Level(0, 2).mCost;
    PlayerProfile& p = Player(0, next - 1);
    p.GetArmyProfile().mListForm = {{0, 1}};
    menu->OnEnter();
    // The preview value sits beside the current one under the same parent, so it is reached
    // through the parent of mDef.
    GameObject* update = FindChild(&menu->mDef->GetTransform().Parent()->GetGameObject(), "Text_ValueUpdate");
    EXPECT_FALSE(Shown(update));
    EXPECT_FALSE(menu->mUpgradeBtn->mInteractable);
    p.GetInventoryProfile().AddItem(ITEM_CASH, 1);
    menu->ShowForm(0);
    EXPECT_TRUE(Shown(update));
    EXPECT_EQ(update->GetComponent<ui::Text>()->mText, "+" + std::to_string(Level(0, 2).mDefBonus) + "%");
    // Goes through the button itself, so the link from the button to the upgrade is tested along
    // with the upgrade.
    ASSERT_TRUE(menu->mUpgradeBtn->Click());
    EXPECT_EQ(progression::FormLevel(p.GetArmyProfile(), 0), 2);
    EXPECT_EQ(Cash(), 0);
}

TEST_F(FormScreenTest, AtTheLastLevelTheButtonIsOffAndItsCaptionHidden) {
    // Levels are numbered from 1 without gaps, so the number of entries is also the last level.
    const int last =
        static_cast<int>(armyConfig::ArmyConfig::Instance().GetFormConfigById(1)->mListLevel.size());
    // Cash is plentiful, so only the level can be what turns the button off.
    PlayerProfile& p = Player(0, 1 << 30);
    p.GetArmyProfile().mListForm = {{1, last}};
    menu->OnEnter();
    menu->ShowForm(1);
    EXPECT_FALSE(menu->mUpgradeBtn->mInteractable);
    EXPECT_FALSE(Shown(&menu->mUpgradeTxt->GetTransform().Parent()->GetGameObject()));
}

TEST_F(FormScreenTest, SelectingMovesTheMarkerAndKeepsTheBattleFormation) {
    PlayerProfile& p = Player(0, 0);
    p.GetArmyProfile().mListForm = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    menu->OnEnter();
    // Before a choice is made, every owned formation carries the marker; after it, only the chosen
    // one does.
    for (int id = 0; id < 4; ++id) EXPECT_TRUE(Shown(Marker(id)));
    menu->ShowForm(2);
    menu->OnSelectedNewForm();
    EXPECT_EQ(p.GetArmyProfile().GetSelectedFormId(), 2);
    for (int id = 0; id < 4; ++id) EXPECT_EQ(Shown(Marker(id)), id == 2) << id;
}

}  // namespace
}  // namespace progressiontest
