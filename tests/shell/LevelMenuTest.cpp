// The battle grid and the battle information popup built from their templates: rows of three, the
// popup's boss block, enemy and reward entries, and its slide out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/ui/Selectable.h"
#include "profile/GlobalDefine.h"
#include "shell/GameLevelInfor.h"
#include "shell/LevelIconCtrl.h"
#include "shell/LevelMenu.h"

namespace shelltest {
namespace {

constexpr int BOSS_ID = 2;
constexpr int BOSS_LEVEL = 9;

/// Battle 1 has no boss and two enemy portals; battle 2 has a boss; both pay 15 catalogue coins.
battleConfig::BattleConfig MakeLevelBattle(int id) {
    battleConfig::BattleConfig battle;
    battle.mId = id;
    // The popup labels each enemy entry with the second number, so troops 100 and 101 show as "3"
    // and "4".
    battle.mListSpawner = {{100, 3, 3.0f}, {101, 4, 2.5f}};
    battle.mReward.mRewards = {{playerProfile::ITEM_COIND, 15}, {playerProfile::ITEM_BOOK, 2}};
    if (id == 2) {
        battle.mBossId = BOSS_ID;
        battle.mBossLevel = BOSS_LEVEL;
    }
    return battle;
}

class LevelMenuTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The battle catalogue is a singleton, so its list and its loaded flag are copied before
        // UseBattles overwrites them. RestoreBattles puts both back.
        mSavedBattles = battleConfig::BattleConfigMng::Instance().mListBattleConfig;
        mSavedBattlesDone = battleConfig::BattleConfigMng::Instance().mInitDone;
        UseBattles(7);
        armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
        // The army catalogue is read only if nobody has loaded it yet. TearDown clears it under
        // the same flag, so data loaded by others stays in place.
        mLoadedArmy = army.nArmyConfig.empty();
        if (mLoadedArmy) {
            ASSERT_TRUE(army.InitTroopData(globalDefine::GlobalDefine::ARMY_CONFIG_FILE));
        }
        GameObject& canvas = MakeCanvas("MainCanVas");
        mInfor = platform::Resources::Instantiate("UI/Menus/GameLevelInfor", &canvas)
                     ->GetComponent<GameLevelInfor>();
        GameObject* grid = platform::Resources::Instantiate("UI/Menus/LevelMenu", &canvas);
        mGrid = grid->GetComponent<LevelMenu>();
        // The grid opens the popup through this reference, so the popup is built first and wired
        // in before the first frame runs.
        mGrid->mInforPopup.Reset(mInfor);
        mHeadless.StepFrames(1);
    }
    void TearDown() override {
        RestoreBattles();
        if (mLoadedArmy) armyConfig::ArmyConfig::Instance().Clear();
        ShellTest::TearDown();
    }
    static void UseBattles(int count) {
        battleConfig::BattleConfigMng& battles = battleConfig::BattleConfigMng::Instance();
        battles.Clear();
        for (int id = 1; id <= count; ++id) battles.mListBattleConfig.push_back(MakeLevelBattle(id));
        // No file is read here, so the flag is set by hand to mark the made-up list as a loaded
        // catalogue.
        battles.mInitDone = true;
    }
    template <class T>
    static T* Part(GameObject& root, const char* path) {
        platform::Transform* t = root.GetTransform().Find(path);
        // A missing path gives null. Most callers dereference the result at once, so a renamed
        // node in the template stops the test there.
        return t ? t->GetGameObject().GetComponent<T>() : nullptr;
    }
    static std::vector<std::string> Texts(GameObject& parent, const char* path) {
        std::vector<std::string> out;
        // The texts come out in child order, so the expected lists also check the order of the
        // entries. Each child must have a text at the path.
        for (GameObject* entry : parent.GetTransform().Children())
            out.push_back(Part<ui::Text>(*entry, path)->mText);
        return out;
    }

    GameLevelInfor* mInfor = nullptr;
    LevelMenu* mGrid = nullptr;
    /// Later tests find the catalogue as it was.
    void RestoreBattles() {
        battleConfig::BattleConfigMng& battles = battleConfig::BattleConfigMng::Instance();
        battles.mListBattleConfig = mSavedBattles;
        battles.mInitDone = mSavedBattlesDone;
    }

    bool mLoadedArmy = false;
    std::vector<battleConfig::BattleConfig> mSavedBattles;
    bool mSavedBattlesDone = false;
};

TEST_F(LevelMenuTest, SevenBattlesMakeThreeRowsTheLastWithOneEntry) {
    mGrid->OnEnter();
    mHeadless.StepFrames(1);
    ASSERT_TRUE(mGrid->mIsInitDone);
    const auto& rows = mGrid->mContentView->GetTransform().Children();
    ASSERT_EQ(rows.size(), 3u);
    // The counter moves on only for used entries, so the ids must run from 1 to 7 across the rows
    // without a gap.
    int battle = 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& entries = rows[r]->GetTransform().Children();
        // The last row also holds three entries. The spare ones are hidden, not left out.
        ASSERT_EQ(entries.size(), 3u);
        for (std::size_t e = 0; e < entries.size(); ++e) {
            // Rows 0 and 1 are full and hold battles 1 to 6. In row 2 only entry 0 is used, for
            // battle 7.
            const bool used = r < 2 || e == 0;
            EXPECT_EQ(entries[e]->ActiveSelf(), used) << "row " << r << " entry " << e;
            if (!used) continue;
            EXPECT_EQ(entries[e]->GetComponent<LevelIconCtrl>()->mLevelId, battle);
            EXPECT_EQ(Part<ui::Text>(*entries[e], "Text_1")->mText, std::to_string(battle));
            ++battle;
        }
    }
    mGrid->InitLevelList();
    EXPECT_EQ(mGrid->mContentView->GetTransform().ChildCount(), 3) << "the grid is built once";

    // Row 1, entry 1 is battle 1 × 3 + 1 + 1 = 5, which the popup must then show.
    ASSERT_TRUE(rows[1]->GetTransform().GetChild(1)->GetGameObject().GetComponent<ui::Button>()->Click());
    EXPECT_TRUE(mInfor->GetGameObject().ActiveSelf()) << "an entry brings the popup up";
    EXPECT_EQ(mInfor->mLevelId, 5);
    EXPECT_EQ(mInfor->mLevelTitle->mText, "Level 5");
}

TEST_F(LevelMenuTest, PopupShowsBossEnemiesAndTheRewardsABattlePays) {
    const struct {
        int battle;
        bool boss;
        float height;
    } table[] = {{1, false, 820.0f}, {2, true, 1100.0f}, {1, false, 820.0f}};
    // Battle 1 comes round again after battle 2, so the boss block must disappear and the height
    // must shrink from 1100 back to 820, not only grow.
    for (const auto& c : table) {
        SCOPED_TRACE("battle " + std::to_string(c.battle));
        mInfor->OnEnter();
        mInfor->ShowPopup(c.battle);
        mHeadless.StepFrames(1);
        EXPECT_EQ(mInfor->mLevelTitle->mText, "Level " + std::to_string(c.battle));
        EXPECT_FLOAT_EQ(mInfor->mPopup->mSizeDelta.y, c.height);
        EXPECT_FLOAT_EQ(mInfor->mPopup->mSizeDelta.x, 900.0f) << "the width is left alone";
        EXPECT_EQ(mInfor->mBossObj->ActiveSelf(), c.boss);
        if (c.boss) {
            EXPECT_EQ(mInfor->mBossImg->mSprite, globalDefine::GlobalDefine::GetSpriteFromBossID(BOSS_ID));
            EXPECT_EQ(mInfor->mbossLvl->mText, std::to_string(BOSS_LEVEL));
        }
        // Showing again replaces the entries instead of adding to them.
        GameObject& enemies = *mInfor->mEnemyPanel;
        // The second and third passes would find four or more children if ShowPopup kept the old
        // entries.
        ASSERT_EQ(enemies.GetTransform().ChildCount(), 2);
        EXPECT_EQ(Texts(enemies, "Text"), (std::vector<std::string>{"3", "4"}));
        EXPECT_EQ(Part<ui::Image>(*enemies.GetTransform().Children()[1], "Mask/Character")->mSprite,
                  armyConfig::ArmyConfig::Instance().GetTroopConfigById(101)->GetSpritePath());
        GameObject& rewards = *mInfor->mRewardContent;
        // The catalogue pays 15 coins, and 15 × 5.5 = 82.5 is cut to 82. The books are not scaled
        // and stay at 2.
        EXPECT_EQ(Texts(rewards, "Text_Value"), (std::vector<std::string>{"82", "2"}))
            << "coins × 5.5, truncated";
        EXPECT_EQ(Part<ui::Image>(*rewards.GetTransform().Children()[1], "Icon")->mSprite,
                  globalDefine::GlobalDefine::GetIconPathByID(playerProfile::ITEM_BOOK));
    }
}

TEST_F(LevelMenuTest, PopupSlidesOutBeforeItHides) {
    mInfor->OnEnter();
    mInfor->ShowPopup(1);
    // Half a second is enough for the popup to slide in and come to rest at x = 0, the starting
    // point for the slide out.
    mHeadless.StepSeconds(0.5f);
    auto* node = mInfor->mPopupNode->GetComponent<ui::RectTransform>();
    EXPECT_FLOAT_EQ(node->mAnchoredPosition.x, 0.0f);

    ASSERT_TRUE(Part<ui::Button>(mInfor->GetGameObject(), "PopupNode/Popup/CloseBtn")->Click());
    // After 0.1 s the object must still be active, because hiding it at the click would cut the
    // slide off. After 0.5 s in all it is hidden and rests at -1080.
    mHeadless.StepSeconds(0.1f);
    EXPECT_TRUE(mInfor->GetGameObject().ActiveSelf()) << "still visible while it slides";
    mHeadless.StepSeconds(0.4f);
    EXPECT_FALSE(mInfor->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(node->mAnchoredPosition.x, -1080.0f);
}

TEST_F(LevelMenuTest, UnknownBattleShowsOnlyItsTitle) {
    mInfor->OnEnter();
    // Battle 2 fills the panels first. Without its entries the two zero counts below would hold
    // even if an unknown battle cleared nothing.
    mInfor->ShowPopup(2);
    mInfor->ShowPopup(99);
    mHeadless.StepFrames(1);
    EXPECT_EQ(mInfor->mLevelTitle->mText, "Level 99");
    EXPECT_EQ(mInfor->mEnemyPanel->GetTransform().ChildCount(), 0);
    EXPECT_EQ(mInfor->mRewardContent->GetTransform().ChildCount(), 0);
}

}  // namespace
}  // namespace shelltest
