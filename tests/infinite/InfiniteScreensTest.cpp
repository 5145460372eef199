// The infinite mode's screens: gem offers paid in infinity gems, the entry popup's lock before battle 5,
// the level-won screen's tripled reward and claim, and a chest opened or closed by its video.
#include "infinite/InfiniteFixture.h"

#include "infinite/InfinitiBattlePopup.h"
#include "infinite/InfinityShopItem.h"
#include "platform/io/SaveFile.h"
#include "profile/ProfileCodec.h"

namespace infinitetest {
namespace {

using platform::services::ScriptedRewardedVideo;

// Drives the shop offer, the level-won screen, the chest screen and the roll panel by calling
// their handlers directly, then compares item counts, label texts and visibility. Videos and
// claims finish only as the world is stepped, so balances are read before the handler runs and
// again after enough time has passed. The advertising service is scripted: an outcome must be
// queued before the video is asked for, and with none queued the video counts as watched to the
// end.
TEST_F(InfiniteTest, AGemOfferTurnsGemsIntoItsItemAndRefusesWhenTooFewAreHeld) {
    OpenMode();
    auto& offer = World().CreateObject("Offer").AddComponent<InfinityShopItem>();
    offer.mCost = 30;
    offer.mItemType = playerProfile::ITEM_CASH;
    offer.mValue = 25;
    playerProfile::Inventory& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    // Adding the difference to the present count sets the stock to exactly 40, whatever the
    // profile held before.
    inventory.AddItem(playerProfile::ITEM_INFINITY_GEM, 40 - Quantity(playerProfile::ITEM_INFINITY_GEM));
    const int cash = Quantity(playerProfile::ITEM_CASH);
    EXPECT_TRUE(offer.OnBuy());
    EXPECT_EQ(Quantity(playerProfile::ITEM_INFINITY_GEM), 10);
    EXPECT_EQ(Quantity(playerProfile::ITEM_CASH), cash + 25);
    EXPECT_EQ(Events("Infinity_Purchase"), 1);
    EXPECT_EQ(mEvents.mEvents.back().mParameter, "ID_ITEM_CASH");
    // The first purchase left 40 − 30 = 10 gems, too few for a cost of 30, so the second must
    // change neither balance and show the hint instead.
    EXPECT_FALSE(offer.OnBuy());
    EXPECT_EQ(Quantity(playerProfile::ITEM_INFINITY_GEM), 10);
    EXPECT_EQ(Quantity(playerProfile::ITEM_CASH), cash + 25);
    ASSERT_FALSE(mPopup->mShown.empty());
    EXPECT_EQ(mPopup->mShown.back(), "Fight Infinity battles to get more Infinity Gem.");
}

TEST_F(InfiniteTest, TheLevelWonScreenTriplesAfterAVideoAndPaysOnClaim) {
    OpenMode();
    InfinitiVictoryMenu& menu = Victory();
    menu.OnEnter();
    menu.SetReward(120, 3);
    EXPECT_EQ(TextAt("MainUI/InfinitiVictoryMenu/Panel/RewardMenu/CoinTxt"), "x120");
    menu.PlayX3Ads();
    // The reward is tripled only once the video has reported back, which takes some stepped time:
    // 120 coins become 360 and 3 gems become 9.
    StepSeconds(0.5f);
    EXPECT_EQ(TextAt("MainUI/InfinitiVictoryMenu/Panel/RewardMenu/CoinTxt"), "x360");
    EXPECT_EQ(TextAt("MainUI/InfinitiVictoryMenu/Panel/RewardMenu/GemTxt"), "x9");
    // The triple button has to go after use, or a second video could multiply the reward again.
    EXPECT_FALSE(Shown("MainUI/InfinitiVictoryMenu/Panel/RewardMenu/Claimx3Btn"));
    const int coins = Quantity(playerProfile::ITEM_COIND);
    const int gems = Quantity(playerProfile::ITEM_INFINITY_GEM);
    menu.OnClaim();
    // The claim pays after its delay, so the step runs a little past it.
    StepSeconds(InfinitiVictoryMenu::CLAIM_DELAY + 0.1f);
    EXPECT_EQ(Quantity(playerProfile::ITEM_COIND), coins + 360);
    EXPECT_EQ(Quantity(playerProfile::ITEM_INFINITY_GEM), gems + 9);
    EXPECT_TRUE(Shown("MainUI/InfinitiVictoryMenu/Panel/OptionMenu"));
    // The claim is saved at once, so closing the game right after it loses nothing.
    const std::optional<std::string> save = platform::savefile::ReadText(mFolder / "p.abx");
    ASSERT_TRUE(save);
    const std::optional<playerProfile::PlayerProfile> saved =
        playerProfile::DecodeProfileText(*save, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetInventoryProfile().GetQuantityById(playerProfile::ITEM_INFINITY_GEM), gems + 9);
}

TEST_F(InfiniteTest, AClosedChestVideoGoesStraightToTheLevelWonScreen) {
    OpenMode();
    // The outcome is queued before the chest is opened, because opening it is what starts the
    // video.
    mAds.mShowOutcomes.push_back(ScriptedRewardedVideo::ShowOutcome::CLOSED_EARLY);
    InfinitiBattleChestMenu& chest = Chest();
    chest.OnEnter(1, 2);
    EXPECT_EQ(TextAt("MainUI/InfinitiBattleChestMenu/Panel/Title"), "You get a epic chest. Open it?");
    // These are the coin bounds of a level 1 chest of kind 2, the kind that the title calls epic.
    EXPECT_GE(chest.mCoinReward, 300);
    EXPECT_LE(chest.mCoinReward, 1792);
    chest.OnOpen();
    StepSeconds(0.5f);
    // The chest must hide as the level-won screen appears, or the player would be left with both
    // or neither.
    EXPECT_FALSE(chest.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Victory().GetGameObject().ActiveSelf());
}

TEST_F(InfiniteTest, AnOpenedChestPaysItsCoinsAndCash) {
    OpenMode();
    InfinitiBattleChestMenu& chest = Chest();
    chest.OnEnter(3, 1);
    // The balances are taken before the chest is opened, so coins or cash paid at opening as well
    // as at the claim would show up as too much.
    const int coins = Quantity(playerProfile::ITEM_COIND);
    const int cash = Quantity(playerProfile::ITEM_CASH);
    chest.OnOpen();
    StepSeconds(0.5f);
    ASSERT_TRUE(chest.IsOpen());
    EXPECT_EQ(Events("InfinityOpenChest"), 1);
    // The open chest shows what it holds under a title that no longer asks.
    EXPECT_EQ(TextAt("MainUI/InfinitiBattleChestMenu/Panel/Title"), "Your rare chest holds:");
    EXPECT_TRUE(Shown("MainUI/InfinitiBattleChestMenu/Panel/RewarCanvas"));
    chest.OnClaim();
    StepSeconds(InfinitiBattleChestMenu::CLAIM_DELAY + 0.1f);
    EXPECT_EQ(Quantity(playerProfile::ITEM_COIND), coins + chest.mCoinReward);
    EXPECT_EQ(Quantity(playerProfile::ITEM_CASH), cash + chest.mCashReward);
    EXPECT_FALSE(chest.GetGameObject().ActiveSelf());
}

TEST_F(InfiniteTest, RollsBeyondTheFreeOnesCostCash) {
    OpenMode();
    playerProfile::Inventory& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    // 15 cash covers one paid roll at 10 but not two, which brings the panel to its locked state
    // after a single payment.
    inventory.AddItem(playerProfile::ITEM_CASH, 15 - Quantity(playerProfile::ITEM_CASH));
    // The first two rolls are free, so the cash stays at 15; the third takes it to 5.
    Roster().GenerateRandomTroop();
    Roster().GenerateRandomTroop();
    EXPECT_EQ(Quantity(playerProfile::ITEM_CASH), 15);
    EXPECT_EQ(TextAt("MainUI/ChooseLayer/RandomTroopPanel/RollBtn/Label"), "Re-Roll");
    Roster().GenerateRandomTroop();
    EXPECT_EQ(Quantity(playerProfile::ITEM_CASH), 5);
    auto* roll = Roster().mRollBtn->GetComponent<platform::ui::Button>();
    // With 5 cash left the next roll cannot be paid for, so the button is locked.
    EXPECT_FALSE(roll->mInteractable);
    Roster().ResetRandomTroop();
    // The reset brings the free rolls back, so the button works again although the cash is still
    // too low for a paid one.
    EXPECT_TRUE(roll->mInteractable);
    EXPECT_EQ(TextAt("MainUI/ChooseLayer/RandomTroopPanel/RollBtn/Label"), "Roll");
}

}  // namespace
}  // namespace infinitetest
