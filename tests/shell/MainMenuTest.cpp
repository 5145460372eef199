// The main menu built from its template: the battle strip, its position, the badges, the refresh after a
// battle, the troop hint, the side panel badges and the buttons that leave the menu.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "campaign/BattlefieldMng.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "features/DailyMission.h"
#include "features/RewardPath.h"
#include "features/Roulette.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/ArmyProfile.h"
#include "profile/GlobalDefine.h"
#include "profile/PlayerProfile.h"
#include "services/SocialManager.h"
#include "shell/MainMenu.h"
#include "shell/MenuMng.h"
#include "shell/SideMenu.h"
#include "widgets/PopupMng.h"

namespace shelltest {
namespace {

using playerProfile::PlayerProfile;

/// A tab screen that only counts how often it was entered.
class ScreenProbe : public platform::Component, public MenuScreen {
  public:
    void OnEnter() override { ++mEnters; }
    void OnExit() override { ++mExits; }
    // The tests read this count to prove that a button opened the screen, and opened it once.
    int mEnters = 0;
    int mExits = 0;
};

// A boss id of -1 means no boss. Zero is a valid id, and the fixture gives it to battle 5.
battleConfig::BattleConfig MakeBattle(int id, int bossId = -1) {
    battleConfig::BattleConfig battle;
    battle.mId = id;
    battle.mBossId = bossId;
    battle.mListSpawner.emplace_back(100, 1, 3.0f);
    return battle;
}

class MainMenuTest : public ShellTest {
  protected:
    static constexpr int BATTLES = 12;
    static constexpr int BOSS_BATTLE = 5;

    void SetUp() override {
        ShellTest::SetUp();
        // The catalogues and feature configs are singletons shared with other tests, so each is
        // saved before it is changed and put back in TearDown.
        mSavedBattles = battleConfig::BattleConfigMng::Instance().mListBattleConfig;
        mSavedBattlesDone = battleConfig::BattleConfigMng::Instance().mInitDone;
        // With no preferences stored, "UnlockLevel1" reads as 0 and the troop hint starts out as
        // not due.
        platform::Preferences::DeleteAll();
        battleConfig::BattleConfigMng& battles = battleConfig::BattleConfigMng::Instance();
        battles.Clear();
        for (int id = 1; id <= BATTLES; ++id)
            battles.mListBattleConfig.push_back(MakeBattle(id, id == BOSS_BATTLE ? 0 : -1));
        battles.mInitDone = true;
        mSavedMissions = GameFeatures::DailyMissionSystem::Instance().mMissionConfig;
        mSavedSpins = GameFeatures::RouletteSystem::Instance().mSpinConfig;
        // The roulette and the reward path start out empty, so a test that needs one assigns its
        // own. The missions are only saved here, and the side panel test overwrites them.
        GameFeatures::RouletteSystem::Instance().mSpinConfig.reset();
        mSavedPath = GameFeatures::RewardPathSystem::Instance().mSessionConfig;
        GameFeatures::RewardPathSystem::Instance().mSessionConfig.reset();
        armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
        // The badge test takes its prices and level counts from the formation catalogue. It is
        // loaded only if empty, and TearDown clears it only if it was loaded here.
        mLoadedArmy = army.mFormConfig.empty();
        if (mLoadedArmy) {
            ASSERT_TRUE(army.InitFormData(globalDefine::GlobalDefine::FORM_CONFIG_FILE));
        }
    }
    void TearDown() override {
        RestoreBattles();
        if (mLoadedArmy) armyConfig::ArmyConfig::Instance().Clear();
        GameFeatures::DailyMissionSystem::Instance().mMissionConfig = mSavedMissions;
        GameFeatures::RouletteSystem::Instance().mSpinConfig = mSavedSpins;
        GameFeatures::RewardPathSystem::Instance().mSessionConfig = mSavedPath;
        ShellTest::TearDown();
    }

    /// The menu under "MainCanVas", started.
    MainMenu& OpenMenu() {
        GameObject& canvas = MakeCanvas("MainCanVas");
        GameObject* root = platform::Resources::Instantiate("UI/Menus/MainMenu", &canvas);
        // An ASSERT cannot be used in a function that returns a value, so a missing template is
        // reported here and the dereference below then fails.
        EXPECT_NE(root, nullptr);
        // This frame starts the menu, which builds the strip from the profile. Tests set the
        // profile before OpenMenu, or call OnEnter or UpdateBattleInfor after a later change.
        mHeadless.StepFrames(1);
        return *root->GetComponent<MainMenu>();
    }
    static GameObject& IconAt(MainMenu& menu, int battleId) {
        // Battle ids start at 1 and children at 0, so battle 5 is child 4. This relies on the
        // strip following the order of the catalogue.
        return menu.mListBattleContent->GetTransform().GetChild(battleId - 1)->GetGameObject();
    }
    static GameObject* Find(GameObject& root, const char* path) {
        platform::Transform* t = root.GetTransform().Find(path);
        // A missing path gives null and not an error, so a caller that dereferences the result
        // relies on the template having that node.
        return t ? &t->GetGameObject() : nullptr;
    }
    static int LitStars(GameObject& icon) {
        int lit = 0;
        for (int i = 0; i < 3; ++i) {
            GameObject& slot = icon.GetTransform().Find("Star")->GetChild(i)->GetGameObject();
            // The first child of a slot is the lit star. The slot itself stays in place, so only
            // the child's active flag tells whether the star was earned.
            if (slot.GetTransform().GetChild(0)->GetGameObject().ActiveSelf()) ++lit;
        }
        return lit;
    }
    static platform::Color Tint(GameObject& icon) { return icon.GetComponent<ui::Image>()->mColor; }
    MenuMng& MakeMenuMng(MainMenu& menu, ScreenProbe*& troops) {
        GameObject& troopScreen = world.CreateObject("TroopMenu");
        // The probe is handed back through the reference parameter, so the caller can read its
        // counts after the menu has switched screens.
        troops = &troopScreen.AddComponent<ScreenProbe>();
        GameObject& object = world.CreateObject("MenuMng");
        auto& menus = object.AddComponent<MenuMng>();
        // Both screens are assigned before the frame that starts the manager, so it never runs
        // without them.
        menus.mMainMenu.Reset(&menu.GetGameObject());
        menus.mTroopMenu.Reset(&troopScreen);
        mHeadless.StepFrames(1);
        return menus;
    }

    /// Later tests find the catalogue as it was.
    void RestoreBattles() {
        battleConfig::BattleConfigMng& battles = battleConfig::BattleConfigMng::Instance();
        battles.mListBattleConfig = mSavedBattles;
        battles.mInitDone = mSavedBattlesDone;
    }

    bool mLoadedArmy = false;
    std::vector<battleConfig::BattleConfig> mSavedBattles;
    bool mSavedBattlesDone = false;
    // These stay optional so that an empty config is restored as empty, which the menu treats as
    // not loaded.
    std::optional<GameFeatures::DailyMissionConfig> mSavedMissions;
    std::optional<GameFeatures::RouletteConfig> mSavedSpins;
    std::optional<GameFeatures::RewardPathSession> mSavedPath;
};

TEST_F(MainMenuTest, StripShowsWonCurrentAndLaterBattlesAndIgnoresTaps) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.WinBattle(1, 3);
    profile.WinBattle(2, 1);
    // The current battle is set before the menu opens, because the strip takes its colours and
    // stars from the profile when it is built.
    profile.mCurrentBattleID = 3;
    MainMenu& menu = OpenMenu();

    struct Expected {
        int battle;
        platform::Color tint;
        bool starsShown;
        int lit;
    };
    // The rows cover a win with all stars, a win with one, the current battle, the one right after
    // it and the last in the strip.
    const Expected table[] = {{1, MainMenu::WON_COLOR, true, 3},
                              {2, MainMenu::WON_COLOR, true, 1},
                              {3, MainMenu::CURRENT_COLOR, false, 0},
                              {4, MainMenu::OTHER_COLOR, false, 0},
                              {BATTLES, MainMenu::OTHER_COLOR, false, 0}};
    ASSERT_EQ(menu.mListBattleContent->GetTransform().ChildCount(), BATTLES);
    for (const Expected& e : table) {
        SCOPED_TRACE("battle " + std::to_string(e.battle));
        GameObject& icon = IconAt(menu, e.battle);
        EXPECT_EQ(Tint(icon), e.tint);
        EXPECT_EQ(Find(icon, "Star")->ActiveSelf(), e.starsShown);
        // Battles not yet won hide the whole star group, so the single stars are only counted
        // where the group shows.
        if (e.starsShown) {
            EXPECT_EQ(LitStars(icon), e.lit);
        }
        EXPECT_EQ(Find(icon, "LvlText")->GetComponent<ui::Text>()->mText, std::to_string(e.battle));
        // Click gives false because the icons only display progress. Battles are started from the
        // fight button or from the grid.
        EXPECT_FALSE(icon.GetComponent<ui::Button>()->Click());
    }
    GameObject& boss = IconAt(menu, BOSS_BATTLE);
    // Battle 5 carries boss id 0, so this also proves that 0 counts as a boss and only a negative
    // id does not.
    EXPECT_EQ(boss.GetComponent<ui::Image>()->mSprite, menu.mBossSprite->mSprite);
    EXPECT_EQ(menu._levelInBattleBtn->mText, "Lvl 3");
    EXPECT_FALSE(menu.mRewardPathSlider->GetGameObject().ActiveSelf()) << "no reward path loaded";
}

TEST_F(MainMenuTest, TheRewardPathBarShowsTheStarsOverTheLastStepAndFollowsABattle) {
    GameFeatures::RewardPathSession session;
    // The last number of the final step, 60, becomes the right-hand side of "3/60". The 10 of the
    // first step plays no part in the text.
    session.mListItem = {{1, 0, 0, 100, 10}, {2, 0, 1, 5, 60}};
    GameFeatures::RewardPathSystem::Instance().mSessionConfig = session;
    PlayerProfile::Instance().WinBattle(1, 3);
    MainMenu& menu = OpenMenu();
    ASSERT_TRUE(menu.mRewardPathSlider->GetGameObject().ActiveSelf());
    EXPECT_EQ(menu.mRewardPathProcessTxt->mText, "Session: 3/60");
    // The slider holds the number of stars itself and not a fraction between 0 and 1.
    EXPECT_FLOAT_EQ(menu.mRewardPathSlider->Value(), 3.0f);
    PlayerProfile::Instance().WinBattle(2, 2);
    // Battle 2 adds two stars to the three from battle 1, so the bar must move to 5 without the
    // menu being opened again.
    menu.UpdateBattleInfor(2);
    EXPECT_EQ(menu.mRewardPathProcessTxt->mText, "Session: 5/60");
    EXPECT_FLOAT_EQ(menu.mRewardPathSlider->Value(), 5.0f);
}

TEST_F(MainMenuTest, StripMovesToTheCurrentBattleFromBattleFiveOn) {
    MainMenu& menu = OpenMenu();
    auto* strip = menu.mListBattleObj->GetComponent<ui::RectTransform>();
    constexpr float EDITOR_X = 123.0f;
    // Up to battle 4 the strip keeps the x it was given. Battle 5 puts it at 0, and battle 10 lies
    // five further on at -700, which is 140 for each battle.
    const struct {
        int current;
        float x;
    } table[] = {{4, EDITOR_X}, {5, 0.0f}, {10, -700.0f}};
    for (const auto& c : table) {
        SCOPED_TRACE("current battle " + std::to_string(c.current));
        // The position is reset on each pass, so a strip left alone shows as 123 and not as the
        // result of the previous row. The y of 7 must survive, because only x is moved.
        strip->mAnchoredPosition = {EDITOR_X, 7.0f};
        PlayerProfile::Instance().mCurrentBattleID = c.current;
        menu.OnEnter();
        EXPECT_FLOAT_EQ(strip->mAnchoredPosition.x, c.x);
        EXPECT_FLOAT_EQ(strip->mAnchoredPosition.y, 7.0f);
    }
}

TEST_F(MainMenuTest, BadgesShowWhatCanBeUnlockedOrBought) {
    MainMenu& menu = OpenMenu();
    PlayerProfile& profile = PlayerProfile::Instance();
    playerProfile::ArmyProfile& army = profile.GetArmyProfile();

    // The second number is 0 for a locked troop and the third counts its cards. One card is enough
    // to raise the badge.
    army.mListArmies = {{3, 0, 1}};
    EXPECT_TRUE(menu.IsTroopUpdateAviable()) << "a locked troop holding a card";
    // Four cards on a troop that is already unlocked raise no badge, since this one only announces
    // unlocks.
    army.mListArmies = {{3, 1, 4}};
    EXPECT_FALSE(menu.IsTroopUpdateAviable()) << "an unlocked troop";

    // Formations 1 to 3 at their last level have nothing left to buy.
    const auto levels = [](int id) {
        return static_cast<int>(armyConfig::ArmyConfig::Instance().GetFormConfigById(id)->mListLevel.size());
    };
    // Prices are read from the catalogue, so a changed price cannot break the table. Level 1 is
    // the price of the unlock and level 2 that of the first upgrade.
    const auto cost = [](int id, int level) {
        return armyConfig::ArmyConfig::Instance().GetFormConfigById(id)->GetAttributeByLevel(level)->mCost;
    };
    const auto setCash = [&profile](int cash) {
        playerProfile::Inventory& inventory = profile.GetInventoryProfile();
        // AddItem changes the amount by a difference, so the cash held is subtracted first. Going
        // from 500 to 300 adds -200.
        inventory.AddItem(playerProfile::ITEM_CASH,
                          cash - inventory.GetQuantityById(playerProfile::ITEM_CASH));
    };
    // Formations 1 to 3 can never raise the badge while they are at their last level, so the
    // result depends on formation 0 alone.
    const std::vector<playerProfile::FormDefine> maxed = {{1, levels(1)}, {2, levels(2)}, {3, levels(3)}};
    // Each price is tried with exactly enough cash and with one less, which fixes the comparison
    // as "at least". The last row shows that no amount of cash matters once there is no further
    // level.
    const struct {
        const char* what;
        int formLevel;  ///< 0: formation 0 not owned
        int cash;
        bool badge;
    } table[] = {
        {"not owned, cash equal to the unlock price", 0, cost(0, 1), true},
        {"not owned, one cash short", 0, cost(0, 1) - 1, false},
        {"owned, cash equal to the next level", 1, cost(0, 2), true},
        {"owned, one cash short of the next level", 1, cost(0, 2) - 1, false},
        {"at the last level", levels(0), 1000000, false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        army.mListForm = maxed;
        // A level of 0 adds no entry at all, because a formation that is not owned is missing from
        // the list.
        if (c.formLevel > 0) army.mListForm.emplace_back(0, c.formLevel);
        setCash(c.cash);
        EXPECT_EQ(menu.IsFormUpdateAviable(), c.badge);
        // The direct call above checks the rule. OnEnter then checks that the menu applies it to
        // the badge object.
        menu.OnEnter();
        EXPECT_EQ(menu.mFormUpdateAlarm->ActiveSelf(), c.badge);
        // The army still holds the unlocked troop from above, so the troop badge must stay off
        // whatever the cash is.
        EXPECT_FALSE(menu.mTroopUpdateAlarm->ActiveSelf());
    }
}

TEST_F(MainMenuTest, ReturnFromABattleRefreshesCurrenciesAndOnlyAWonBattlesIcon) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.mCurrentBattleID = 3;
    MainMenu& menu = OpenMenu();
    GameObject& third = IconAt(menu, 3);
    GameObject& fourth = IconAt(menu, 4);

    profile.GetInventoryProfile().AddItem(playerProfile::ITEM_COIND, 640);
    profile.GetInventoryProfile().AddItem(playerProfile::ITEM_CASH, 25);
    // Currencies are refreshed after a defeat too. The icon keeps the current colour, because the
    // profile holds no win for battle 3.
    menu.UpdateBattleInfor(3);  // lost: no battle save
    EXPECT_EQ(menu.mCoinTxt->mText, "640");
    EXPECT_EQ(menu.mCashTxt->mText, "25");
    EXPECT_EQ(Tint(third), MainMenu::CURRENT_COLOR);
    EXPECT_FALSE(Find(third, "Star")->ActiveSelf());

    profile.WinBattle(3, 2);
    // Winning the current battle moved the profile on from 3 to 4, so the next refresh has two
    // icons to change.
    ASSERT_EQ(profile.mCurrentBattleID, 4);
    menu.UpdateBattleInfor(3);
    EXPECT_EQ(menu.mChangedBtlId, 3);
    EXPECT_EQ(Tint(third), MainMenu::WON_COLOR);
    EXPECT_TRUE(Find(third, "Star")->ActiveSelf());
    EXPECT_EQ(LitStars(third), 2);
    // Battle 4 becomes the current one in the same call that marks battle 3 as won. Otherwise the
    // strip would show no current battle.
    EXPECT_EQ(Tint(fourth), MainMenu::CURRENT_COLOR);
    EXPECT_FALSE(fourth.GetComponent<ui::Button>()->Click());
}

TEST_F(MainMenuTest, TroopHintShowsOnceDueAndLeadsToTheTroopsScreen) {
    MainMenu& menu = OpenMenu();
    ScreenProbe* troops = nullptr;
    MakeMenuMng(menu, troops);
    menu.CheckTut();
    EXPECT_FALSE(menu._TutUnlockTroop->ActiveSelf()) << "not due while \"UnlockLevel1\" is 0";

    // The preference holds the state of the hint: 0 is not due, 1 is due, and the click stores 2
    // so that it is not offered again.
    platform::Preferences::SetInt("UnlockLevel1", 1);
    menu.CheckTut();
    menu.CheckTut();  // a second check adds no second handler
    ASSERT_TRUE(menu._TutUnlockTroop->ActiveSelf());
    // It promises a new troop only once a card makes one ready to unlock.
    const auto hintText = [&menu] {
        return Find(*menu._TutUnlockTroop, "Bubble/Text")->GetComponent<ui::Text>()->mText;
    };
    EXPECT_EQ(hintText(), "Grow your army!\nTap to see your troops");
    // One card for the locked troop 2 makes it ready to unlock. The text changes only with the
    // next CheckTut, which picks it anew.
    playerProfile::PlayerProfile::Instance().GetArmyProfile().AddCard(2, 1);
    menu.CheckTut();
    EXPECT_EQ(hintText(), "New troop ready!\nTap to unlock it");
    ASSERT_TRUE(menu._TutUnlockTroopBtn->Click());
    EXPECT_EQ(platform::Preferences::GetInt("UnlockLevel1"), 2);
    EXPECT_FALSE(menu._TutUnlockTroop->ActiveSelf());
    // One entry is expected although CheckTut ran three times while the hint was due, so the click
    // must have had a single handler.
    EXPECT_EQ(troops->mEnters, 1);
    EXPECT_EQ(MenuMng::Instance()->mCurrentMenu.Get(), &troops->GetGameObject());
}

TEST_F(MainMenuTest, ButtonsLeaveForTheBattleAndTheGridAndNoticeAMissingSignIn) {
    MainMenu& menu = OpenMenu();
    GameObject& root = menu.GetGameObject();
    GameObject& grid = world.CreateObject("LevelMenu");
    // The grid starts hidden, as plain objects stand in for the grid and the backdrop, and only
    // their active flags are checked.
    grid.SetActive(false);
    GameObject& backdrop = world.CreateObject("MainWorld");
    menu.mStagesMenu.Reset(&grid);
    menu.mWorldObj.Reset(&backdrop);
    auto& battle = world.CreateObject("BattlefieldMng").AddComponent<BattlefieldComponent::BattlefieldMng>();
    platform::Resources::Instantiate("UI/Popups/PopupMng");
    mHeadless.StepFrames(1);

    // Seven differs from a new profile's battle, so finding it in the battlefield manager shows
    // that the button passed on the profile's value.
    PlayerProfile::Instance().mCurrentBattleID = 7;
    ASSERT_TRUE(Find(root, "FightBtn")->GetComponent<ui::Button>()->Click());
    EXPECT_EQ(battle.mCurentLevelId, 7) << "without an app root only the scene load is skipped";

    // Opening the grid hides the menu and the world behind it. BackToMainMenu has to reverse all
    // three flags, or the player would return to an empty screen.
    ASSERT_TRUE(Find(root, "Dock/Row/BattlesBtn")->GetComponent<ui::Button>()->Click());
    EXPECT_TRUE(grid.ActiveSelf());
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_FALSE(backdrop.ActiveSelf());
    menu.BackToMainMenu();
    EXPECT_FALSE(grid.ActiveSelf());
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_TRUE(backdrop.ActiveSelf());

    EXPECT_TRUE(Find(root, "Dock/Row/TroopsBtn")->GetComponent<ui::Button>()->Click())
        << "the troops button opens its screen (none here, so the player stays)";
    // The social manager is a singleton that another test may have left signed in, so the flag is
    // cleared to force the notice.
    GameFeatures::SocialManager::GetInstance().mLogedIn = false;
    ASSERT_TRUE(Find(root, "TopBar/RankBtn")->GetComponent<ui::Button>()->Click());
    PopupMng* popups = PopupMng::Instance();
    ASSERT_NE(popups, nullptr);
    EXPECT_TRUE(popups->mPopup->ActiveSelf());
    EXPECT_EQ(popups->mTextInfor->mText, "Please sign in to the game service first.");
}

TEST_F(MainMenuTest, AfterTheLastBattleFightSaysTheCampaignIsCompleteAndOffersTheBattleList) {
    // Battle 13 does not exist in a catalogue of 12. This is the state the profile is in once the
    // last battle is won.
    PlayerProfile::Instance().mCurrentBattleID = BATTLES + 1;
    MainMenu& menu = OpenMenu();
    GameObject& root = menu.GetGameObject();
    GameObject& grid = world.CreateObject("LevelMenu");
    grid.SetActive(false);
    menu.mStagesMenu.Reset(&grid);
    auto& battle = world.CreateObject("BattlefieldMng").AddComponent<BattlefieldComponent::BattlefieldMng>();
    // The 3 is a marker. It must still be there after both clicks on the fight button, which
    // proves that neither of them chose a level.
    battle.mCurentLevelId = 3;
    platform::Resources::Instantiate("UI/Popups/PopupMng");
    mHeadless.StepFrames(1);
    EXPECT_EQ(menu._levelInBattleBtn->mText, "Campaign complete");

    ASSERT_TRUE(Find(root, "FightBtn")->GetComponent<ui::Button>()->Click());
    EXPECT_EQ(battle.mCurentLevelId, 3) << "no battle past the last one is opened";
    PopupMng* popups = PopupMng::Instance();
    ASSERT_NE(popups, nullptr);
    EXPECT_TRUE(popups->mPopup->ActiveSelf());
    EXPECT_EQ(popups->mTextInfor->mText,
              "Campaign complete! All 12 battles are won. Replay any battle from the list for more stars.");
    popups->OnOkClick();
    // The OK handler is given two frames to close the popup and open the list before the grid is
    // checked.
    mHeadless.StepFrames(2);
    EXPECT_TRUE(grid.ActiveSelf()) << "OK opens the battle list";

    // With the endless mode's popup in the menu, the offer names it too.
    GameObject& endless = world.CreateObject("InfinityPopup");
    auto& endlessScreen = endless.AddComponent<ScreenProbe>();
    // Assigning this screen is what changes the offer: the text gains the endless mode and the
    // popup shows its second button.
    menu.mInfinitiBattlePopup.Reset(&endless);
    // OK led to the battle list, so the menu has to come back before its fight button can be used
    // again.
    menu.BackToMainMenu();
    ASSERT_TRUE(Find(root, "FightBtn")->GetComponent<ui::Button>()->Click());
    EXPECT_EQ(popups->mTextInfor->mText,
              "Campaign complete! All 12 battles are won. Replay any battle from the list for more stars, or "
              "fight on in the endless mode.");
    EXPECT_TRUE(popups->mCancleBtn->GetGameObject().ActiveSelf());
    // The cancel button does more than close the popup here, since the offer makes it the way into
    // the endless mode.
    popups->OnCancleClick();
    EXPECT_EQ(endlessScreen.mEnters, 1) << "the other button opens the endless mode";
    EXPECT_EQ(battle.mCurentLevelId, 3);

    // Battle 12 is the last one that can be played, so the label must return to a level number.
    // Only ids above it count as complete.
    PlayerProfile::Instance().mCurrentBattleID = BATTLES;
    menu.SetLevelTxt();
    EXPECT_EQ(menu._levelInBattleBtn->mText, "Lvl 12");
}

TEST_F(MainMenuTest, SidePanelCountsClaimableMissionsAndSpinsLeft) {
    MainMenu& menu = OpenMenu();
    auto* side = Find(menu.GetGameObject(), "SidePanel")->GetComponent<SideMenu>();
    ASSERT_NE(side, nullptr);
    GameFeatures::DailyMissionConfig missions;
    missions.mListMission.resize(3);
    for (GameFeatures::DailyMission& m : missions.mListMission) m.mRequirement = 2;
    GameFeatures::DailyMissionSystem::Instance().mMissionConfig = missions;
    const auto set = [](int index, int progress, bool claimed) {
        // The system holds its own copy of the config, so progress is written there. Changing the
        // local variable would have no effect on the panel.
        GameFeatures::DailyMission& m =
            GameFeatures::DailyMissionSystem::Instance().mMissionConfig->mListMission[index];
        m.mCurrentProcess = progress;
        m.mClaimed = claimed;
    };

    mHeadless.StepFrames(1);
    EXPECT_FALSE(side->DailyNotification->ActiveSelf()) << "nothing finished";
    set(0, 2, false);
    set(1, 2, true);
    set(2, 2, false);
    // A single frame is enough, because the panel reads the systems itself and needs no call.
    // Missions 0 and 2 count, while mission 1 is finished but already claimed.
    mHeadless.StepFrames(1);
    ASSERT_TRUE(side->DailyNotification->ActiveSelf());
    EXPECT_EQ(side->DailyNotification->GetComponentInChildren<ui::Text>(true)->mText, "2")
        << "finished and not yet claimed";
    EXPECT_FALSE(side->RouleteNotification->ActiveSelf()) << "no roulette loaded";
    // A loaded roulette without spins hides the badge just like a missing one, so the player never
    // sees a "0".
    GameFeatures::RouletteSystem::Instance().mSpinConfig = GameFeatures::RouletteConfig{0, 4, 4, 0, 69};
    mHeadless.StepFrames(1);
    EXPECT_FALSE(side->RouleteNotification->ActiveSelf()) << "no spin left";
    GameFeatures::RouletteSystem::Instance().mSpinConfig = GameFeatures::RouletteConfig{1, 2, 4, 2, 69};
    mHeadless.StepFrames(1);
    ASSERT_TRUE(side->RouleteNotification->ActiveSelf());
    // One free spin and two earned ones add up to 3.
    EXPECT_EQ(side->RouleteNotification->GetComponentInChildren<ui::Text>(true)->mText, "3")
        << "free spins and earned ones";
}

}  // namespace
}  // namespace shelltest
