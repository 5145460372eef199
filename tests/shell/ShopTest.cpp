// The cash shop: the catalogue file, buying an offer through the confirmation popup, the delayed grant
// and the shop screen built from its template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Document.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/services/Analytics.h"
#include "shell/MenuMng.h"
#include "shell/ShellFixture.h"
#include "shell/ShopItemCtrl.h"
#include "shell/ShopMenu.h"
#include "shell/ShopMng.h"
#include "support/LogGuard.h"
#include "widgets/MenuUIComponet.h"
#include "widgets/PopupMng.h"
#include "widgets/UpdateInventory.h"

namespace shelltest {
namespace {

using playerProfile::ITEM_BOOK;
using playerProfile::ITEM_CASH;
using playerProfile::ITEM_COIND;
using playerProfile::ITEM_INFINITY_GEM;

// One pack with a single item, one with two items, and one whose description, first item id and
// second item value are left out. Id 0 is ITEM_COIND and id 8 is ITEM_INFINITY_GEM in the checks
// below.
const char* const TEST_CATALOGUE = R"({"Packs": [
    {"storePackId": "pack_one", "desc": "One line", "items": [{"id": 0, "value": 2000}]},
    {"storePackId": "pack_two", "desc": "Two lines", "items": [{"id": 0, "value": 500}, {"id": 8, "value": 3}]},
    {"storePackId": "pack_sparse", "items": [{"value": 7}, {"id": 2}]}
]})";

// An empty component, so that the "GameMng" object carries one in the test that destroys the card
// before the grant.
class Host : public platform::Component {};

class ShopTest : public ShellTest {
  protected:
    // The base set-up comes first because it resets the profile and would wipe the cash given
    // here.
    void SetUp() override {
        ShellTest::SetUp();
        mOldDataFolder = platform::DataFolder::Get();
        ASSERT_TRUE(platform::DataFolder::Set(mFolder.Path()));
        platform::services::AnalyticsSink::SetCurrent(&events);
        playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
        // The tests count from this balance: a price of 20 is exactly affordable and 21 is one too
        // many.
        profile.mInventory.mItemList = {{ITEM_CASH, 20}};
        profile.mInitialDone = true;
        // Counts the profile's saves. The lambda holds this fixture, so the id is kept and
        // TearDown unsubscribes before the fixture goes.
        mSaves = playerProfile::PlayerProfile::SavedListeners().Subscribe([this] { ++saves; });
        // The shop is a singleton, so packs loaded by an earlier test would otherwise still be
        // there.
        ShopMng::Instance().Clear();
    }
    void TearDown() override {
        ShopMng::Instance().Clear();
        playerProfile::PlayerProfile::SavedListeners().Unsubscribe(mSaves);
        // The recording sink is a member of this fixture, so it has to be detached before it is
        // destroyed.
        platform::services::AnalyticsSink::SetCurrent(nullptr);
        // An empty path means that no data folder was set before the test, and that state is
        // restored with Clear rather than by setting an empty path.
        if (mOldDataFolder.empty()) {
            platform::DataFolder::Clear();
        } else {
            platform::DataFolder::Set(mOldDataFolder);
        }
        ShellTest::TearDown();
    }

    /// The message popup, the currency counters and one offer on a canvas.
    ShopItemCtrl& MakeOffer(const std::string& packId, int price) {
        // Sets popups and counters as well as returning the offer, so PopupText and CancelShown
        // may be used only after this call. The catalogue is not consulted here, which lets a test
        // make an offer for a pack that does not exist.
        popups = platform::Resources::Instantiate("Templates/UI/Popups/PopupMng")->GetComponent<PopupMng>();
        GameObject& canvasObject = MakeCanvas("MainCanVas");
        GameObject& bar = MakeElement(canvasObject, "TopBar");
        bar.SetTag("PlayerInventory");
        counters = &bar.AddComponent<UpdateInventory>();
        counters->TxGold = &MakeText(bar, "Gold", "");
        counters->TxGem = &MakeText(bar, "Cash", "");
        counters->TxInifinityGem = &MakeText(bar, "Gems", "");
        GameObject& card = MakeElement(canvasObject, "Offer");
        // Nothing in this fixture connects the button to the offer, yet the purchase test buys by
        // clicking it, so the connection comes from ShopItemCtrl itself.
        card.AddComponent<ui::Button>();
        ShopItemCtrl& offer = card.AddComponent<ShopItemCtrl>();
        offer.StorePackId = packId;
        offer.OfflinePrice = price;
        // One frame runs before the offer is handed out, so tests act on components that have been
        // through a step.
        world.Step();
        return offer;
    }
    // Gives 0 for an item the inventory has no entry for, which is how the tests see that coins
    // have not arrived yet.
    static int Quantity(int item) {
        return playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(item);
    }
    // A hidden popup reads as an empty string, so a message left over from an earlier popup is not
    // mistaken for one on screen.
    std::string PopupText() const { return popups->mPopup->ActiveSelf() ? popups->mTextInfor->mText : ""; }
    bool CancelShown() const { return popups->mCancleBtn->GetGameObject().ActiveSelf(); }

    iotest::TempFolder mFolder;
    platform::services::RecordingAnalyticsSink events;
    PopupMng* popups = nullptr;
    UpdateInventory* counters = nullptr;
    int saves = 0;

  private:
    std::filesystem::path mOldDataFolder;
    platform::Event<>::Id mSaves = 0;
};

TEST_F(ShopTest, ReadsPacksInFileOrderWithMissingKeysAsZero) {
    ShopMng& shop = ShopMng::Instance();
    ASSERT_TRUE(shop.LoadFromText(TEST_CATALOGUE));
    ASSERT_EQ(shop.GetallItem().size(), 3u);
    const ShopPackDefine* two = shop.GetPackById("pack_two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->mDescription, "Two lines");
    ASSERT_EQ(two->mListItem.size(), 2u);
    EXPECT_EQ(two->mListItem[1].mItemId, ITEM_INFINITY_GEM);
    EXPECT_EQ(two->mListItem[1].mValue, 3);
    // Taken by position rather than by id, so this also checks that the third pack of the text is
    // third in the list.
    const ShopPackDefine& sparse = shop.GetallItem()[2];
    EXPECT_EQ(sparse.mDescription, "");
    ASSERT_EQ(sparse.mListItem.size(), 2u);
    EXPECT_EQ(sparse.mListItem[0].mItemId, 0);
    EXPECT_EQ(sparse.mListItem[1].mValue, 0);
    EXPECT_EQ(shop.GetPackById("PACK_TWO"), nullptr);  // ids compare exactly
}

TEST_F(ShopTest, ABadCatalogueWarnsOnceAndLeavesTheShopEmpty) {
    // Four ways to fail: text that is cut off, a root that is not an object, a key in the wrong
    // case, and "Packs" that is not a list.
    const char* const bad[] = {"{\"Packs\": [", "[]", "{\"packs\": []}", "{\"Packs\": 3}"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Counted again for each text, so exactly one new line is required per failure rather than
        // four in total.
        const std::size_t before = testsupport::LoggedLines().size();
        EXPECT_FALSE(ShopMng::Instance().LoadFromText(text));
        EXPECT_EQ(testsupport::LoggedLines().size(), before + 1);
        EXPECT_TRUE(ShopMng::Instance().GetallItem().empty());
    }
    // An empty folder as the asset root makes the catalogue file itself missing, a case
    // LoadFromText cannot reach. TearDown puts the real root back.
    iotest::TempFolder emptyAssets;
    platform::Resources::SetRoot(emptyAssets.Path());
    ShopMng::Instance().InitShop();
    EXPECT_TRUE(testsupport::Logged("shop catalogue 'GameData/ShopConfig' is missing"));
    EXPECT_TRUE(ShopMng::Instance().GetallItem().empty());
}

// Runs against the real catalogue and screen template instead of the test text, so renaming a pack
// in one without the other fails here. Offers are matched to packs through StorePackId.
TEST_F(ShopTest, EveryOfferOfTheShopScreenSellsAPackOfTheCatalogue) {
    ShopMng::Instance().InitShop();
    const auto& packs = ShopMng::Instance().GetallItem();
    // A lower bound, so packs can be added without touching the test.
    ASSERT_GE(packs.size(), 4u);
    for (const ShopPackDefine& pack : packs) {
        EXPECT_FALSE(pack.mStoreProductId.empty());
        EXPECT_FALSE(pack.mListItem.empty()) << pack.mStoreProductId;
        for (const auto& item : pack.mListItem) EXPECT_GT(item.mValue, 0) << pack.mStoreProductId;
    }
    GameObject* screen =
        platform::Resources::Instantiate("Templates/UI/Menus/ShopMenu", &MakeCanvas("MainCanVas"));
    ASSERT_NE(screen, nullptr);
    const auto offers = screen->GetComponentsInChildren<ShopItemCtrl>(true);
    ASSERT_GE(offers.size(), 4u);
    for (const ShopItemCtrl* offer : offers) {
        EXPECT_NE(ShopMng::Instance().GetPackById(offer->StorePackId), nullptr) << offer->StorePackId;
        EXPECT_GT(offer->OfflinePrice, 0) << offer->StorePackId;
    }
}

// Paying and receiving are two steps, each with its own save: the cash goes from 20 to 0 as soon
// as OK is clicked, and the items follow after GRANT_DELAY.
TEST_F(ShopTest, ExactCashBuysThePackAndItsItemsArriveInOrderAMomentLater) {
    ShopMng::Instance().LoadFromText(TEST_CATALOGUE);
    ShopItemCtrl& offer = MakeOffer("pack_two", 20);
    ASSERT_TRUE(offer.GetGameObject().GetComponent<ui::Button>()->Click());
    EXPECT_EQ(PopupText(), "Do you confirm purchasing?");
    EXPECT_TRUE(CancelShown());

    ASSERT_TRUE(popups->mOkBtn->Click());
    EXPECT_EQ(Quantity(ITEM_CASH), 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(events.mEvents,
              (std::vector<platform::services::AnalyticsEvent>{{"Buy_Gold_pack_two", "none", 1}}));
    // The counters live in the main menu, which is hidden while the shop is shown.
    counters->GetGameObject().SetActive(false);
    // Half the delay must bring nothing. The full delay stepped afterwards makes one and a half in
    // total, which is well past the grant.
    mHeadless.StepSeconds(ShopMng::GRANT_DELAY / 2.0f);
    EXPECT_EQ(Quantity(ITEM_COIND), 0);

    mHeadless.StepSeconds(ShopMng::GRANT_DELAY);
    EXPECT_EQ(Quantity(ITEM_COIND), 500);
    EXPECT_EQ(Quantity(ITEM_INFINITY_GEM), 3);
    EXPECT_EQ(saves, 2);
    const auto& items = playerProfile::PlayerProfile::Instance().GetInventoryProfile().mItemList;
    // The spent cash keeps its entry at quantity 0, so the list holds three entries and the new
    // items sit at 1 and 2 in the pack's order.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].mId, ITEM_COIND);
    EXPECT_EQ(items[2].mId, ITEM_INFINITY_GEM);
    // The roll's whole duration passes while the counters are hidden, and no frame is stepped
    // after they are shown again, so they must display the final amounts at once.
    mHeadless.StepSeconds(UpdateInventory::ROLL_SECONDS + 0.1f);
    counters->GetGameObject().SetActive(true);
    EXPECT_EQ(counters->TxGold->mText, "500");
    EXPECT_EQ(counters->TxInifinityGem->mText, "3");
    EXPECT_EQ(counters->TxGem->mText, "0");
}

// The balance is checked twice. A price of 21 against 20 cash fails before the question is asked;
// a price of 20 passes, but after 5 are spent the 15 left fail when OK is clicked.
TEST_F(ShopTest, ShortCashIsRefusedBeforeAndAfterTheConfirmation) {
    ShopMng::Instance().LoadFromText(TEST_CATALOGUE);
    ShopItemCtrl& offer = MakeOffer("pack_one", 21);
    offer.OnBuy();
    EXPECT_EQ(PopupText(), "You don't have enough cash.");
    EXPECT_FALSE(CancelShown());
    // Answers the refusal first, so the next OnBuy shows its own question.
    popups->mOkBtn->Click();

    offer.OfflinePrice = 20;
    offer.OnBuy();
    ASSERT_EQ(PopupText(), "Do you confirm purchasing?");
    playerProfile::PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_CASH, -5);  // spent elsewhere
    popups->mOkBtn->Click();
    EXPECT_EQ(PopupText(), "You don't have enough cash.");

    // Half a second is long enough for a grant in the tests below, so finding no coins now means
    // that none was scheduled.
    mHeadless.StepSeconds(0.5f);
    EXPECT_EQ(Quantity(ITEM_CASH), 15);
    EXPECT_EQ(Quantity(ITEM_COIND), 0);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(events.mEvents.empty());
}

TEST_F(ShopTest, AnUnknownPackTakesTheCashAndGrantsNothing) {
    ShopMng::Instance().LoadFromText(TEST_CATALOGUE);
    ShopItemCtrl& offer = MakeOffer("pack_missing", 20);
    // Calling this directly skips the confirmation popup: the cash is taken without a click on OK.
    offer.OnBuyOffline();
    mHeadless.StepSeconds(0.5f);
    EXPECT_EQ(Quantity(ITEM_CASH), 0);
    // The one remaining entry is the cash, now at 0; no entry was added for the unknown pack.
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().GetInventoryProfile().mItemList.size(), 1u);
    EXPECT_TRUE(testsupport::Logged("shop pack 'pack_missing' is not in the catalogue"));
}

TEST_F(ShopTest, TheGrantRunsOnTheAppRootSoClosingTheShopDoesNotLoseIt) {
    ShopMng::Instance().LoadFromText(TEST_CATALOGUE);
    world.CreateObject("GameMng").AddComponent<Host>();
    ShopItemCtrl& offer = MakeOffer("pack_one", 20);
    offer.OnBuyOffline();
    // The card goes before a single frame has run, so the 2000 coins can arrive only if the
    // pending grant does not depend on it.
    world.Destroy(offer.GetGameObject());
    mHeadless.StepSeconds(0.5f);
    EXPECT_EQ(Quantity(ITEM_COIND), 2000);
}

TEST_F(ShopTest, TheScreenSlidesInFromTheLeftShowsTheCatalogueAndGoesBack) {
    ShopMng::Instance().InitShop();
    GameObject& canvasObject = MakeCanvas("MainCanVas");
    GameObject& mainMenu = MakeElement(canvasObject, "MainMenu", {}, {1080.0f, 1920.0f});
    mainMenu.AddComponent<MenuUIComponet>().mMenuDef = MENU_MAIN;
    GameObject* screen = platform::Resources::Instantiate("Templates/UI/Menus/ShopMenu", &canvasObject);
    ASSERT_NE(screen, nullptr);
    MenuMng& menus = world.CreateObject("MenuMng").AddComponent<MenuMng>();
    // The menus are assigned by hand before the first frame, and that frame leaves the shop screen
    // inactive.
    menus.mMainMenu = &mainMenu;
    menus.mShopMenu = screen;
    world.Step();
    EXPECT_FALSE(screen->ActiveSelf());

    menus.OpenMenu(MENU_TROOP_SHOP);
    EXPECT_TRUE(screen->ActiveSelf());
    // Reads the position anew at each call, so the same check serves before, during and after the
    // slides.
    const auto x = [screen] { return screen->GetComponent<ui::RectTransform>()->mAnchoredPosition.x; };
    // Checked before any frame has run: opening places the screen at its starting offset at once,
    // and negative x is to the left.
    EXPECT_EQ(x(), -MenuMng::SLIDE_OFFSET);
    mHeadless.StepSeconds(0.4f);
    EXPECT_EQ(x(), 0.0f);

    // Every card shows its pack's text and quantities and its price, whatever the data holds.
    for (ShopItemCtrl* offer : screen->GetComponentsInChildren<ShopItemCtrl>()) {
        SCOPED_TRACE(offer->StorePackId);
        // A label that is missing gives "?" instead of an empty string, so it does not pass for a
        // pack without a description.
        const auto text = [offer](const char* name) {
            for (ui::Text* t : offer->GetGameObject().GetComponentsInChildren<ui::Text>()) {
                if (t->GetGameObject().Name() == name) return t->mText;
            }
            return std::string("?");
        };
        const ShopPackDefine* pack = ShopMng::Instance().GetPackById(offer->StorePackId);
        EXPECT_EQ(text("NameTxt"), pack->mDescription);
        EXPECT_EQ(text("PriceTxt").empty(), false);
        const std::string amount = text("AmountTxt");
        // The separator must be there exactly when the pack has more than one item: two items are
        // joined by " + ", a single one stands alone.
        EXPECT_EQ(amount.find(" + ") != std::string::npos, pack->mListItem.size() > 1) << amount;
    }

    ui::Button* back = nullptr;
    for (ui::Button* b : screen->GetComponentsInChildren<ui::Button>()) {
        if (b->GetGameObject().Name() == "BackBtn") back = b;
    }
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->Click());
    // The current menu changes as soon as the button is clicked, while the screen object stays
    // active until its slide is over and it is back at the starting offset.
    EXPECT_EQ(menus.CurrentMenuDef(), MENU_MAIN);
    EXPECT_TRUE(screen->ActiveSelf());  // still sliding out
    mHeadless.StepSeconds(0.4f);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_EQ(x(), -MenuMng::SLIDE_OFFSET);
}

}  // namespace
}  // namespace shelltest
