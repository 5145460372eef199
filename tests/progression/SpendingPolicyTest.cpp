// The steady player's spending: troops with cards are unlocked, the strongest troop is fielded and
// levelled first, the initial troops are raised, spare coins buy card packs, cash goes to portal and
// formation steps and then the mage; the hoarder spends nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "ProgressionFixture.h"
#include "battle/CharSpawner.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "progression/CardPackOffers.h"
#include "progression/ProgressionRules.h"
#include "progression/SpendingPolicy.h"

namespace progressiontest {
namespace {

bool Took(const std::vector<std::string>& steps, const std::string& step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

TEST_F(ProgressionTest, TheSteadyPlayerUnlocksThenLevelsTheLowestTroopFirst) {
    // The fielded swordsman has no cards for its next level, so the coins go to the lowest troop.
    const int cost = UpgradeCost(1, 1);
    PlayerProfile& p = Player(cost + 100, 0, {{0, 1, 0}, {1, 1, 5}, {2, 3, 0}, {3, 0, 1}});
    p.mNumOfInitialTroop = progression::MAX_INITIAL_TROOPS;  // keeps the coins for the troops
    p.GetArmyProfile().mListPortal.clear();
    const std::vector<std::string> steps = progression::Spend(p, progression::eSpendingPolicy::STEADY);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], "unlock troop 3");
    EXPECT_TRUE(Took(steps, "level troop 1 to 2"));
    EXPECT_EQ(Troop(2)->ArmyLevel, 3) << "the higher troop waits";
}

TEST_F(ProgressionTest, TheSteadyPlayerFieldsItsStrongestTroopAndLevelsItFirst) {
    // The horseman outclasses a spearman of level 2: the portals field it, and the spearman (still the
    // only troop the initial-troop chooser offers) leads the initial troops.
    PlayerProfile& p = Player(UpgradeCost(3, 1) + 10, 0, {{0, 2, 100}, {3, 1, 5}});
    p.mNumOfInitialTroop = progression::MAX_INITIAL_TROOPS;
    p.GetArmyProfile().mListPortal = {{0, 1, 0, 6.0f, 100}, {1, 0, 7, 6.0f, 100}};
    const std::vector<std::string> steps = progression::Spend(p, progression::eSpendingPolicy::STEADY);
    EXPECT_EQ(platform::Preferences::GetInt(PortalSaveKey(0)), 3);
    EXPECT_EQ(platform::Preferences::GetInt(PortalSaveKey(1)), 3);
    EXPECT_EQ(p.mCurrentInitiTroopId, 0);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps[0], "portals field troop 3");
    EXPECT_EQ(Troop(3)->ArmyLevel, 2) << "the fielded horseman is raised";
    EXPECT_EQ(Troop(0)->ArmyLevel, 2) << "the coins left do not reach the spearman's level";
}

TEST_F(ProgressionTest, CoinsWaitForAFieldedTroopThatOnlyLacksThem) {
    // The fielded horseman holds its cards but not its coins; the warrior's cheaper level would spend
    // them, so it waits.
    const int horseman = UpgradeCost(3, 4);
    PlayerProfile& p = Player(horseman - 1, 0, {{0, 1, 0}, {5, 1, 50}, {3, 4, 20}});
    p.mNumOfInitialTroop = progression::MAX_INITIAL_TROOPS;
    p.GetArmyProfile().mListPortal = {{0, 1, 0, 6.0f, 100}};
    progression::Spend(p, progression::eSpendingPolicy::STEADY);
    ASSERT_EQ(platform::Preferences::GetInt(PortalSaveKey(0)), 3);
    EXPECT_EQ(Troop(5)->ArmyLevel, 1);
    EXPECT_EQ(Coins(), horseman - 1);
    p.GetInventoryProfile().AddItem(ITEM_COIND, 1);
    progression::Spend(p, progression::eSpendingPolicy::STEADY);
    EXPECT_EQ(Troop(3)->ArmyLevel, 5);
}

TEST_F(ProgressionTest, SpareCoinsBuyTheCardPackWithTheMostCardsForThePrice) {
    const std::optional<progression::CardPackShop> shop = progression::LoadCardPackShop();
    ASSERT_TRUE(shop);
    const progression::CardPackOffer* best = nullptr;
    for (const progression::CardPackOffer& offer : shop->mOffers) {
        const bool random = offer.mCardType == CardPackage_5 || offer.mCardType == CardPackage_15;
        if (random && offer.mCurrency == ITEM_COIND &&
            (!best || progression::CardsPerCost(offer) > progression::CardsPerCost(*best)))
            best = &offer;
    }
    ASSERT_NE(best, nullptr);
    // A spearman at the top level keeps nothing back; two packs' worth of coins and a little over.
    PlayerProfile& p = Player(2 * best->mCost + 7, 0, {{0, 30, 0}});
    p.mNumOfInitialTroop = progression::MAX_INITIAL_TROOPS;
    p.GetArmyProfile().mListPortal.clear();
    platform::Random::Shared().Seed(3);
    const std::vector<std::string> steps = progression::Spend(p, progression::eSpendingPolicy::STEADY);
    EXPECT_EQ(std::count(steps.begin(), steps.end(),
                         "card pack of " + std::to_string(best->mCardType) + " for coins"),
              2);
    EXPECT_EQ(Coins(), 7);
    // Every card dealt is held, or was the one card that unlocked a troop new to the army.
    int cards = 0;
    for (const playerProfile::ArmyDefine& troop : p.GetArmyProfile().GetListArmies())
        cards += troop._card + (troop.ArmyId != 0 && troop.ArmyLevel > 0 ? 1 : 0);
    EXPECT_EQ(cards, 2 * best->mCardType);
}

TEST_F(ProgressionTest, TheCardPackLayoutIsReadForItsOffersAndPool) {
    const std::optional<progression::CardPackShop> shop = progression::ReadCardPackShop(R"({
        "name": "Menu", "components": [{"type": "CardPackMenu", "listCardConfig": [{"troopId": 2, "rate": 4}]}],
        "children": [{"name": "A", "components": [{"type": "CardPackageCtrl", "curencyType": 1,
                                                    "cardType": 50, "cost": 250}]}]})");
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->mOffers.size(), 1u);
    EXPECT_EQ(shop->mOffers[0], (progression::CardPackOffer{1, 50, 250}));
    ASSERT_EQ(shop->mPool.size(), 1u);
    EXPECT_EQ(shop->mPool[0].troopId, 2);
    EXPECT_FALSE(progression::ReadCardPackShop("not json"));
    EXPECT_FALSE(progression::ReadCardPackShop(R"({"name": "Menu"})")) << "no offers, no pool";
}

TEST_F(ProgressionTest, APackTheCurrencyDoesNotCoverIsNotBought) {
    PlayerProfile& p = Player(99, 0, {{0, 1, 0}});
    platform::Random::Shared().Seed(1);
    EXPECT_TRUE(
        progression::BuyCardPack(p, {ITEM_COIND, 5, 100}, {{0, 1}}, platform::Random::Shared()).empty());
    EXPECT_EQ(Coins(), 99);
    EXPECT_EQ(Troop(0)->_card, 0);
}

TEST_F(ProgressionTest, TheSteadyPlayerBuysPortalAndFormationStepsCheapestFirstThenSavesForTheMage) {
    PlayerProfile& p = Player(0, 0);
    p.GetArmyProfile().mListForm = {{0, 1}};
    p.GetArmyProfile().mSelectedFormId = 0;
    const int toLevel2 = *playerProfile::FormStepCash(p.GetArmyProfile(), 0);
    p.GetArmyProfile().LevelUpForm(0);
    const int toLevel3 = *playerProfile::FormStepCash(p.GetArmyProfile(), 0);
    p.GetArmyProfile().mListForm = {{0, 1}};
    // A portal step priced between the formation's next two, and one far beyond the cash.
    const int portalPrice = (toLevel2 + toLevel3) / 2;
    ASSERT_LT(toLevel2, portalPrice);
    ASSERT_LT(portalPrice, toLevel3);
    ASSERT_GT(playerProfile::NextPortalPrice(portalPrice), toLevel3);
    p.GetArmyProfile().mListPortal = {{0, 1, 0, 6.0f, portalPrice}, {1, 0, 7, 6.0f, 100'000}};
    p.GetInventoryProfile().AddItem(ITEM_CASH, toLevel2 + portalPrice + toLevel3);
    const std::vector<std::string> steps = progression::Spend(p, progression::eSpendingPolicy::STEADY);
    ASSERT_GE(steps.size(), 3u);
    const std::vector<std::string> bought(steps.end() - 3, steps.end());
    EXPECT_EQ(bought, (std::vector<std::string>{"formation 0 to level 2", "portal 0 step",
                                                "formation 0 to level 3"}));
    EXPECT_EQ(Cash(), 0);
    // With the portals gone and the formation at its top, the cash is saved for the mage.
    p.GetArmyProfile().mListPortal.clear();
    const armyConfig::FormConfig* wall = armyConfig::ArmyConfig::Instance().GetFormConfigById(0);
    ASSERT_NE(wall, nullptr);
    p.GetArmyProfile().mListForm = {{0, static_cast<int>(wall->mListLevel.size())}};
    p.GetInventoryProfile().AddItem(ITEM_CASH, progression::MAGE_COST);
    progression::Spend(p, progression::eSpendingPolicy::STEADY);
    EXPECT_TRUE(p.IsHeroUnlocked(progression::HERO_MAGE));
    EXPECT_EQ(p.mCurrentHero, progression::HERO_MAGE);
    EXPECT_EQ(Cash(), 0);
}

TEST_F(ProgressionTest, TheHoarderSpendsNothing) {
    PlayerProfile& p = Player(100'000, 100'000, {{0, 1, 50}, {3, 0, 5}});
    const PlayerProfile before = p;
    EXPECT_TRUE(progression::Spend(p, progression::eSpendingPolicy::HOARD).empty());
    EXPECT_EQ(Coins(), 100'000);
    EXPECT_EQ(Cash(), 100'000);
    EXPECT_EQ(p.GetArmyProfile(), before.GetArmyProfile());
}

}  // namespace
}  // namespace progressiontest
