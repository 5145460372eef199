// Scenario tests of the card pack screen: the purchase popups, the way to the shop, paying once, the
// cards dealt to the army with their frames, the analytics event and the save.
#include <string>
#include <vector>

#include "campaign/CampaignFixture.h"
#include "campaign/CardPackMenu.h"
#include "campaign/CardPackageCtrl.h"
#include "features/RegisterFeatures.h"
#include "infinite/RegisterInfinite.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/fx/RegisterFx.h"
#include "platform/io/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/ArmyProfile.h"
#include "progression/RegisterProgression.h"
#include "shell/MenuMng.h"
#include "shell/RegisterShell.h"
#include "tutorial/RegisterTutorial.h"
#include "widgets/MenuUIComponet.h"
#include "widgets/PopupMng.h"
#include "widgets/RegisterWidgets.h"

namespace campaigntest {
namespace {

using platform::GameObject;

// Plays purchases through the real card pack screen and checks what they leave behind in the
// inventory, the army, the reward list, the events and the save. SetUp builds the canvas, popups,
// shop and menu and opens the screen; a test then sets the currency, picks an offer, buys, and
// waits for the opening to end before it reads results. The profile is reached through a shared
// instance, so most card counts are compared with a value read before the purchase.
class CardPackTest : public CampaignTest {
  protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // The component types are registered before the templates below are instantiated, so that
        // they are known when those objects are built.
        platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
        platform::ui::RegisterUiComponents(registry);
        platform::RegisterFxComponents(registry);
        platform::RegisterAnimComponents(registry);
        RegisterWidgetComponents(registry);
        RegisterShellComponents(registry);
        RegisterFeaturesComponents(registry);
        RegisterProgressionComponents(registry);
        RegisterInfiniteComponents(registry);
        RegisterTutorialComponents(registry);
        GameObject& canvas = World().CreateObject("MainCanVas");
        canvas.AddComponent<platform::ui::RectTransform>();
        canvas.AddComponent<platform::ui::Canvas>();
        mPopups = platform::Resources::Instantiate("Templates/UI/Popups/PopupMng")->GetComponent<PopupMng>();
        GameObject& menus = World().CreateObject("MenuMng");
        // A bare menu object is enough here: the shop test only needs something that MenuMng can
        // switch to and report as MENU_TROOP_SHOP.
        mShop = &World().CreateObject("ShopMenu", &canvas);
        mShop->AddComponent<platform::ui::RectTransform>();
        mShop->AddComponent<MenuUIComponet>().mMenuDef = MENU_TROOP_SHOP;
        menus.AddComponent<MenuMng>().mShopMenu.Reset(mShop);
        GameObject* screen = platform::Resources::Instantiate("UI/Menus/CardPackMenu", &canvas);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null mMenu.
        ASSERT_NE(screen, nullptr);
        mMenu = screen->GetComponent<CardPackMenu>();
        mMenu->OpenMenu();
        mField.StepFrames(2);
    }

    // Gives the first offer whose cardType matches. Without a match the test is marked as failed
    // but runs on, since a reference has to be returned; later failures in that test may then
    // concern the wrong pack.
    CardPackageCtrl& Offer(int cardType) {
        for (CardPackageCtrl* offer : mMenu->GetGameObject().GetComponentsInChildren<CardPackageCtrl>(true)) {
            if (offer->cardType == cardType) return *offer;
        }
        ADD_FAILURE() << "no offer of pack " << cardType;
        return *mMenu->GetGameObject().GetComponentInChildren<CardPackageCtrl>(true);
    }

    /// Presses the offer's buy button, then the popup's OK.
    void BuyAndAgree(CardPackageCtrl& offer) {
        offer.GetTransform()
            .Find(CardPackageCtrl::BUY_BUTTON)
            ->GetGameObject()
            .GetComponent<platform::ui::Button>()
            ->Click();
        // An ASSERT in a helper leaves only the helper, so the calling test still goes on to its
        // own expectations.
        ASSERT_TRUE(mPopups->mPopup->ActiveSelf());
        // Read before OK is pressed, while the popup still shows the question being answered.
        mLastPopupText = mPopups->mTextInfor->mText;
        mPopups->mOkBtn->Click();
        // Waits until the opening is over, for at most 5 seconds. The result is not checked here,
        // so an opening that hangs shows up in the caller's expectations.
        World().StepUntil([this] { return !mMenu->IsOpening(); }, 5.0f);
    }

    static playerProfile::Inventory& Inventory() {
        return playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    }
    // A troop without an army entry counts as 0 cards, so a difference taken across a purchase
    // also works when the pack brings the first cards of that troop.
    static int Cards(int troop) {
        const auto* army = playerProfile::PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(troop);
        return army ? army->_card : 0;
    }

    /// (frame, count) of every card entry listed.
    std::vector<std::pair<std::string, std::string>> Listed() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (GameObject* entry : mMenu->mRewardContent->GetTransform().Children()) {
            // An entry marked for destruction can still hang under its parent. Without this skip,
            // entries of an earlier pack could be listed beside the new ones.
            if (entry->IsDestroying()) continue;
            // The count is read from the entry's second child, so reordering the children of the
            // entry template breaks this helper.
            out.emplace_back(
                entry->GetComponent<platform::ui::Image>()->mSprite,
                entry->GetTransform().GetChild(1)->GetGameObject().GetComponent<platform::ui::Text>()->mText);
        }
        return out;
    }

    PopupMng* mPopups = nullptr;
    GameObject* mShop = nullptr;
    CardPackMenu* mMenu = nullptr;
    std::string mLastPopupText;
};

TEST_F(CardPackTest, ADragonPackPaysOnceAndDealsFiveDragonCardsAtOnce) {
    const CardPackageCtrl& offer = Offer(CardPackage_Dragon);
    ASSERT_EQ(offer.curencyType, playerProfile::ITEM_CASH);
    // AddItem takes a difference, so the amount already held is subtracted to land on an exact
    // total. With a cost of 50 and 100 held it adds -43 and leaves 57.
    Inventory().AddItem(playerProfile::ITEM_CASH,
                        offer.cost + 7 - Inventory().GetQuantityById(playerProfile::ITEM_CASH));
    const int dragons = Cards(51);
    BuyAndAgree(Offer(CardPackage_Dragon));
    EXPECT_EQ(mLastPopupText, "Do you confirm purchasing?");
    // The 7 spare units prove a single payment of the exact cost; any other deduction leaves
    // another remainder.
    EXPECT_EQ(Inventory().GetQuantityById(playerProfile::ITEM_CASH), 7);
    EXPECT_EQ(Cards(51) - dragons, 5);
    EXPECT_EQ(mMenu->cardsReward, (std::map<int, int>{{51, 5}}));
    EXPECT_EQ(Listed(),
              (std::vector<std::pair<std::string, std::string>>{{"UI/CardFrames/frame_legend", "5"}}));
    EXPECT_TRUE(mMenu->rewardView->ActiveSelf());
    EXPECT_TRUE(std::filesystem::exists(mFolder / "p.abx"));
    // Checked first and fatally, because the next line indexes the list; it also rules out a
    // second event.
    ASSERT_EQ(mEvents.mEvents.size(), 1u);
    EXPECT_EQ(mEvents.mEvents[0].mName, "BuyCard_CardPackage_Dragon");
    EXPECT_EQ(Events("BuyCard_CardPackage_Dragon"), 1);
}

TEST_F(CardPackTest, ARandomPackBeforeBattleElevenGivesTroopZeroForHeldBackTroops) {
    // Troop 4 is the only one in the pool and packs release it at battle 16, so at battle 8 all
    // fifteen cards must turn into troop 0.
    playerProfile::PlayerProfile::Instance().mCurrentBattleID = 8;
    mMenu->listCardConfig = {{4, 10}};
    CardPackageCtrl& offer = Offer(CardPackage_15);
    ASSERT_EQ(offer.curencyType, playerProfile::ITEM_COIND);
    Inventory().AddItem(playerProfile::ITEM_COIND, offer.cost);
    // Read after the top-up, so the difference below is the payment alone.
    const int coins = Inventory().GetQuantityById(playerProfile::ITEM_COIND);
    const int spearmen = Cards(0);
    BuyAndAgree(offer);
    EXPECT_EQ(coins - Inventory().GetQuantityById(playerProfile::ITEM_COIND), offer.cost);
    EXPECT_EQ(Cards(0) - spearmen, 15);
    // An absolute count, unlike the one above: it relies on the profile starting without cards of
    // troop 4.
    EXPECT_EQ(Cards(4), 0);
    EXPECT_EQ(Listed(),
              (std::vector<std::pair<std::string, std::string>>{{"UI/CardFrames/frame_common", "15"}}));
    EXPECT_EQ(Events("BuyCard_CardPackage_15"), 1);
}

TEST_F(CardPackTest, ClosingTheScreenWhileAPackOpensKeepsItsCardsAndLetsTheNextPurchaseThrough) {
    CardPackageCtrl& offer = Offer(CardPackage_Dragon);
    // Sets the cash to exactly two packs, so the second purchase passes only if the first was
    // charged once, and the final balance must be 0.
    Inventory().AddItem(playerProfile::ITEM_CASH,
                        2 * offer.cost - Inventory().GetQuantityById(playerProfile::ITEM_CASH));
    const int dragons = Cards(51);
    // Called directly, this starts the purchase without the popup and without the wait in
    // BuyAndAgree, which would run past the moment this test needs.
    offer.OnBuy();
    // Stops as soon as the cards are dealt, while their list is still playing; the close has to
    // fall between those two points.
    ASSERT_TRUE(World().StepUntil([this] { return !mMenu->cardsReward.empty(); }, 5.0f));
    ASSERT_TRUE(mMenu->IsOpening()) << "closed while the list still plays out";
    mMenu->CloseMenu();
    EXPECT_EQ(Cards(51) - dragons, 5);
    // Closing must end the opening state too; if it stayed set, the wait after the next purchase
    // could not finish.
    EXPECT_FALSE(mMenu->IsOpening());

    mMenu->OpenMenu();
    BuyAndAgree(offer);
    EXPECT_EQ(Cards(51) - dragons, 10);
    EXPECT_EQ(Inventory().GetQuantityById(playerProfile::ITEM_CASH), 0);
    // One entry of 5, not two entries or a 10: the list shows the second pack only, although the
    // army has gained both.
    EXPECT_EQ(Listed(),
              (std::vector<std::pair<std::string, std::string>>{{"UI/CardFrames/frame_legend", "5"}}));
}

TEST_F(CardPackTest, ShortOfCurrencyOffersTheShopAndTakesNothing) {
    CardPackageCtrl& offer = Offer(CardPackage_50);
    // Leaves the player one unit short, the closest amount that must still be refused: with a cost
    // of 100 and 30 held it adds 69 and gives 99.
    Inventory().AddItem(offer.curencyType, offer.cost - 1 - Inventory().GetQuantityById(offer.curencyType));
    const int held = Inventory().GetQuantityById(offer.curencyType);
    // The same helper serves here, because OK on this popup agrees to visit the shop instead of
    // paying.
    BuyAndAgree(offer);
    EXPECT_EQ(mLastPopupText, "Not enough resource. Go to shop?");
    EXPECT_EQ(Inventory().GetQuantityById(offer.curencyType), held);
    EXPECT_TRUE(mMenu->cardsReward.empty());
    EXPECT_TRUE(mEvents.mEvents.empty());
    EXPECT_FALSE(mMenu->GetGameObject().ActiveSelf()) << "the card screen closes for the shop";
    EXPECT_EQ(MenuMng::Instance()->CurrentMenuDef(), MENU_TROOP_SHOP);
}

}  // namespace
}  // namespace campaigntest
