// The shared widgets: rolling currency counters, the reload fill, the reward line, the alpha click filter,
// the collect effect's flight and the selectable list.
#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "shell/ShellFixture.h"
#include "widgets/AlphaRaycaster.h"
#include "widgets/Fx_Collect.h"
#include "widgets/ItemReloadCtrl.h"
#include "widgets/ListviewSelectableBase.h"
#include "widgets/Popup_Reward.h"
#include "widgets/SoundMng.h"
#include "widgets/UpdateInventory.h"

namespace shelltest {
namespace {

using playerProfile::ITEM_CASH;
using playerProfile::ITEM_COIND;
using playerProfile::ITEM_INFINITY_GEM;

// Tests the shared widgets without waiting for real time: StepSeconds runs frames for rolls, fills
// and flights, world.Step() lets new components start, and Advance feeds the reload widget
// directly. The counters are changed both by direct calls and through the player's inventory,
// whose listener list is shared by the whole program. The list tests bring their own item and
// entry types, and follow a click from the entry to the subscribers and then to the selection.
class CountersTest : public ShellTest {
  protected:
    // The inventory is filled and both texts are attached before the step, because the tests
    // expect the counters to show their quantities once it has run. The sound player is there so
    // that a change can be heard in sink.
    void SetUp() override {
        ShellTest::SetUp();
        auto& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
        inventory.mItemList = {{ITEM_COIND, 1200}, {ITEM_CASH, 50}, {ITEM_INFINITY_GEM, 7}};
        world.CreateObject("SoundPlayer").AddComponent<SoundMng>();
        GameObject& canvas = MakeCanvas("MainCanVas");
        GameObject& chips = MakeElement(canvas, "PlayerInventory");
        chips.SetTag("PlayerInventory");
        counters = &chips.AddComponent<UpdateInventory>();
        counters->TxGold.Reset(&MakeText(chips, "Gold", ""));
        counters->TxGem.Reset(&MakeText(chips, "Gem", ""));
        world.Step();
    }
    // Belongs to its game object, not to the fixture; SetUp points it at a new widget for each
    // test.
    UpdateInventory* counters = nullptr;
};

TEST_F(CountersTest, ShowTheQuantitiesAndRollByAChangeOverEightTenths) {
    EXPECT_EQ(counters->TxGold->mText, "1200");
    // The gem text shows ITEM_CASH, 50, and not the 7 of ITEM_INFINITY_GEM.
    EXPECT_EQ(counters->TxGem->mText, "50");

    // The second argument is a change, not a new total. The sound depends on the item and not on
    // the sign, so losing 10 coins also plays coin.
    counters->UpdateResource(ITEM_COIND, -10);
    counters->UpdateResource(ITEM_CASH, 25);
    EXPECT_EQ(sink.OneShots(), (std::vector<std::string>{"coin", "gem"}));
    mHeadless.StepSeconds(0.4f);
    // Half of the 0.8 s has passed. The bounds are only strict limits between 1190 and 1200, so
    // the test does not depend on the exact curve of the roll.
    const int midway = std::stoi(counters->TxGold->mText);
    EXPECT_LT(midway, 1200);
    EXPECT_GT(midway, 1190);
    // Brings the total to 0.85 s, a little past the end of the roll, so the final values must be
    // exact.
    mHeadless.StepSeconds(0.45f);
    EXPECT_EQ(counters->TxGold->mText, "1190");
    EXPECT_EQ(counters->TxGem->mText, "75");
}

TEST_F(CountersTest, TwoChangesInOneFrameBothStartFromTheShownValue) {
    // No frame runs between the two calls, so the text still reads 1200 for both. The first roll
    // aims at 1190 and the second at 1300; the later one decides the end value, which is therefore
    // not the sum, 1290.
    counters->UpdateResource(ITEM_COIND, -10);
    counters->UpdateResource(ITEM_COIND, 100);
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(counters->TxGold->mText, "1300");
}

TEST_F(CountersTest, ItemsWithoutACounterDoNothing) {
    counters->UpdateResource(ITEM_INFINITY_GEM, 5);  // no infinity gem text on this widget
    counters->UpdateResource(playerProfile::ITEM_BOOK, 5);
    // Longer than a whole roll, so a roll started by mistake would have changed a text by now.
    mHeadless.StepSeconds(1.0f);
    EXPECT_TRUE(sink.OneShots().empty());
    EXPECT_EQ(counters->TxGold->mText, "1200");
    EXPECT_EQ(counters->TxGem->mText, "50");
}

TEST_F(CountersTest, APaymentThroughTheInventoryRollsTheCounterUntilTheWidgetIsDisabled) {
    auto& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    // The widget is not called here: the change reaches it through the inventory's listeners, and
    // 50 - 20 gives 30.
    inventory.AddItem(ITEM_CASH, -20);
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(counters->TxGem->mText, "30");

    counters->SetEnabled(false);
    // The inventory now holds 25 while the text stays at 30.
    inventory.AddItem(ITEM_CASH, -5);
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(counters->TxGem->mText, "30");
    // The listener list is static and outlives the widget, so a disabled widget has to take itself
    // off it.
    EXPECT_TRUE(playerProfile::Inventory::CounterListeners().Empty());

    counters->SetEnabled(true);
    // No frame runs after enabling, so the text is refreshed within SetEnabled and jumps to 25
    // without a roll.
    EXPECT_EQ(counters->TxGem->mText, "25") << "shown again, the counter catches up with what was paid";
}

// Adds nothing to ShellTest; it gives the tests of the smaller widgets a suite name of their own.
class WidgetsTest : public ShellTest {};

TEST_F(WidgetsTest, ReloadFillGrowsWithGameTimeAndEndsFull) {
    GameObject& canvas = MakeCanvas("MainUI");
    GameObject& button = MakeElement(canvas, "Reload");
    auto& image = button.AddComponent<ui::Image>();
    auto& reload = button.AddComponent<ItemReloadCtrl>();
    reload.RELOAD_TIME = 2.0f;
    reload.StartReload();
    reload.Advance(0.0f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
    // One of the two seconds has passed, yet the fill is 0.25 and not 0.5. It does not grow evenly
    // with time; the value matches 0.5 squared.
    reload.Advance(0.5f);
    reload.Advance(0.5f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);

    world.GetTime().SetTimeScale(0.0f);  // a paused game holds the fill
    // Three seconds would be more than the whole reload if the widget counted unscaled time.
    mHeadless.StepSeconds(3.0f);
    EXPECT_TRUE(reload.mIstartReload);
    world.GetTime().SetTimeScale(1.0f);
    // Longer than the full 2 s, so the reload ends whatever progress it had before the pause.
    mHeadless.StepSeconds(2.1f);
    EXPECT_FALSE(reload.mIstartReload);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
}

TEST_F(WidgetsTest, RewardLineTakesTheRewardPopupTemplatesIconAndAmount) {
    GameObject& canvas = MakeCanvas("MainUI");
    // Built from the template rather than by hand, so the icon and text links used below are the
    // ones the template supplies.
    GameObject* line = platform::Resources::Instantiate("Templates/UI/Popups/Popup_Reward", &canvas);
    ASSERT_NE(line, nullptr);
    auto* reward = line->GetComponent<Popup_Reward>();
    ASSERT_NE(reward, nullptr);
    reward->SetIcon("UI/ItemsIcon/icon_gem");
    reward->SetNumberRW("x25");
    EXPECT_EQ(reward->ItemIcon->mSprite, "UI/ItemsIcon/icon_gem");
    EXPECT_EQ(reward->NumberItem->mText, "x25");
}

TEST_F(WidgetsTest, AlphaFilterSetsTheImagesHitThreshold) {
    GameObject& canvas = MakeCanvas("MainUI");
    GameObject& wheel = MakeElement(canvas, "Wheel");
    auto& image = wheel.AddComponent<ui::Image>();
    // On the 100 by 100 area used below, the disc has its centre at (50, 50) and a radius of 50.
    // The point (2, 2) is about 68 from the centre and so lies outside it.
    image.mShape = ui::ImageShape::Circle;
    auto& filter = wheel.AddComponent<AlphaRaycaster>();
    // Checked without a step, so the filter has to set the threshold while it is being added.
    EXPECT_FLOAT_EQ(image.mAlphaHitTestMinimumThreshold, filter.alphaLevel);
    // The corner of a round image is see-through: taps there pass, taps on the disc land.
    EXPECT_FALSE(image.HitsAt({2.0f, 2.0f}, {100.0f, 100.0f}));
    EXPECT_TRUE(image.HitsAt({50.0f, 50.0f}, {100.0f, 100.0f}));
}

class CollectTest : public ShellTest {
  protected:
    Fx_Collect& MakeEffect(GameObject& canvas, Vector2 at) {
        auto& fx = MakeElement(canvas, "Fx", at).AddComponent<Fx_Collect>();
        fx.Num_Item = 3;
        return fx;
    }
    // Finds the icons by name among the canvas's direct children. Those already being destroyed
    // are left out, so an icon still attached while it goes away is not counted.
    std::vector<GameObject*> Icons(GameObject& canvas) const {
        std::vector<GameObject*> icons;
        for (GameObject* child : canvas.GetTransform().Children()) {
            if (child->Name() == "CollectCoin" && !child->IsDestroying()) icons.push_back(child);
        }
        return icons;
    }
};

TEST_F(CollectTest, IconsBurstOutThenFlyToTheCounterAndVanish) {
    GameObject& canvas = MakeCanvas("MainCanVas");
    Fx_Collect& fx = MakeEffect(canvas, {100.0f, -200.0f});
    world.Step();
    EXPECT_EQ(fx.mMainCanVas.Get(), &canvas);
    // The untouched value -1 leads to the cash counter, and 0 to the coin counter.
    EXPECT_EQ(fx.mTarget, -1);
    EXPECT_EQ(fx.TargetPoint(), Fx_Collect::CASH_TARGET);  // never set: the cash counter
    fx.SetTarget(0);
    EXPECT_EQ(fx.TargetPoint(), Fx_Collect::COIN_TARGET);

    fx.PlayEffect();
    // Collected before any frame runs, so all three icons must still be at the effect's own
    // position, (100, -200).
    const auto icons = Icons(canvas);
    ASSERT_EQ(icons.size(), 3u);
    for (GameObject* icon : icons) {
        const Vector2 p = icon->GetComponent<ui::RectTransform>()->mAnchoredPosition;
        EXPECT_NEAR(p.x, 100.0f, 0.01f);
        EXPECT_NEAR(p.y, -200.0f, 0.01f);
    }
    // The two phases take at most 1.4 s together, which leaves 0.1 s to spare.
    mHeadless.StepSeconds(1.5f);  // a burst of at most 0.7 s and a flight of at most 0.7 s
    EXPECT_TRUE(Icons(canvas).empty());
}

TEST_F(CollectTest, AGivenTargetObjectIsWhereTheIconsGo) {
    GameObject& canvas = MakeCanvas("MainUI");
    Fx_Collect& fx = MakeEffect(canvas, {0.0f, 0.0f});
    // No SetTarget call is made: the object alone decides the target point, in place of the fixed
    // counter positions.
    fx.mTargetTrans.Reset(&MakeElement(canvas, "GemChip", {300.0f, 800.0f}));
    world.Step();
    const Vector2 target = fx.TargetPoint();
    EXPECT_NEAR(target.x, 300.0f, 0.5f);
    EXPECT_NEAR(target.y, 800.0f, 0.5f);
}

/// A troop of the list: the same troop when the ids match.
struct TroopItem {
    int id = -1;
    bool IsEqua(const TroopItem& other) const { return id == other.id; }
};

// A minimal entry that only records what the list tells it. SetSelected, Select and Deselect write
// the same flag, so the tests hold whichever of them the list uses.
class TroopEntry : public platform::Component, public Quillon::UI::Core::ISelecableObject<TroopItem> {
  public:
    TroopItem Data() const override { return mData; }
    bool Selected() const override { return mSelected; }
    void SetSelected(bool selected) override { mSelected = selected; }
    void SetupUI(const TroopItem& data) override { mData = data; }
    void Select() override { mSelected = true; }
    void Deselect() override { mSelected = false; }
    void SetClickCallback(ClickCallback callback) override { mClick = std::move(callback); }
    // Plays the part of a tap and hands the entry itself to the callback, which must have been set
    // before.
    void Click() { mClick(*this); }

  private:
    TroopItem mData;
    bool mSelected = false;
    ClickCallback mClick;
};

using TroopList = Quillon::UI::Core::ListviewSelectableBase<TroopItem>;

class ListTest : public ShellTest {
  protected:
    // This hides the base class's static function of the same name, so the base version has to be
    // called explicitly. The entry type is registered once for the suite, before any test adds
    // one.
    static void SetUpTestSuite() {
        ShellTest::SetUpTestSuite();
        platform::ComponentRegistry::Global().Register<TroopEntry>("TroopEntry");
    }
    // The template is inactive and sits beside the list root, not under it, so Entries() does not
    // count it. The plain element has no TroopEntry and serves as an unsuitable template.
    void SetUp() override {
        ShellTest::SetUp();
        GameObject& canvas = MakeCanvas("MainUI");
        GameObject& root = MakeElement(canvas, "Content");
        GameObject& entryTemplate = MakeElement(canvas, "Entry");
        entryTemplate.AddComponent<TroopEntry>();
        entryTemplate.SetActive(false);
        GameObject& plain = MakeElement(canvas, "Plain");
        list = &MakeElement(canvas, "List").AddComponent<TroopList>();
        list->mListRoot.Reset(&root);
        list->mItemTemplate.Reset(&entryTemplate);
        plainTemplate = &plain;
    }
    std::vector<TroopEntry*> Entries() const {
        return list->mListRoot->GetComponentsInChildren<TroopEntry>();
    }
    TroopList* list = nullptr;
    GameObject* plainTemplate = nullptr;
};

TEST_F(ListTest, BindMakesOneEntryPerItemAndSelectsTheCurrentOne) {
    // The first argument is the current item, matched by id: 2 selects the second entry.
    list->Bind({2}, {{1}, {2}, {3}});
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->Data().id, 1);
    EXPECT_FALSE(entries[0]->Selected());
    EXPECT_TRUE(entries[1]->Selected());
    EXPECT_EQ(list->SelectedEntry(), entries[1]);

    // No item has id 9. The three earlier entries and the new one make 4.
    list->Bind({9}, {{4}});  // entries of an earlier bind stay
    EXPECT_EQ(Entries().size(), 4u);

    list->mItemTemplate.Reset(plainTemplate);  // entries without the entry part are skipped
    // Bind must get through a template without a TroopEntry, and the count stays at 4.
    list->Bind({1}, {{5}});
    EXPECT_EQ(Entries().size(), 4u);
}

TEST_F(ListTest, AClickTellsEverySubscriberOnceThenMovesTheSelection) {
    list->Bind({1}, {{1}, {2}});
    std::vector<int> heard;
    int owner = 0;
    int other = 0;
    // Starts at -1, which is no item's id, so the later check for 1 also proves that the callback
    // ran.
    int selectedWhenHeard = -1;
    // The address of owner serves as the subscriber's key. The callbacks refer to local variables,
    // so no click may follow once the test body has ended.
    list->Subcribe(&owner, [&](const TroopItem& t) {
        heard.push_back(t.id);
        selectedWhenHeard = list->SelectedEntry()->Data().id;  // the selection moves after they hear
    });
    // Has the same key as the one above and is ignored; otherwise the click below would add 102 to
    // heard.
    list->Subcribe(&owner, [&](const TroopItem& t) { heard.push_back(100 + t.id); });  // kept once
    list->Subcribe(&other, [&](const TroopItem& t) { heard.push_back(-t.id); });

    auto entries = Entries();
    // Clicking id 2 gives 2 from the first subscriber and -2 from the other, in the order they
    // subscribed. The selection was still on id 1 at that moment and moves afterwards.
    entries[1]->Click();
    EXPECT_EQ(heard, (std::vector<int>{2, -2}));
    EXPECT_EQ(selectedWhenHeard, 1);
    EXPECT_FALSE(entries[0]->Selected());
    EXPECT_EQ(list->SelectedEntry(), entries[1]);

    list->UnSubribe(&other);
    heard.clear();
    // With the other subscriber gone, only 1 is heard; -1 would mean that it was still being
    // called.
    entries[0]->Click();
    EXPECT_EQ(heard, std::vector<int>{1});
}

}  // namespace
}  // namespace shelltest
