// Choosing the initial troops in the battle scene: the list, saving the choice, locks, the new-troop
// warning, and the troops placed when the battle starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "campaign/CampaignFixture.h"
#include "campaign/ITroop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace campaigntest {
namespace {

// Drives the initial-troop list of the battle scene through its real entries and checks the result
// in the player profile, the selection marks, the shown picture and the save file. A test prepares
// the profile singleton first and then calls OpenBattle, because the list is expected to come up
// already matching the profile. Entries are looked up afresh in the scene tree on each call, so no
// helper keeps pointers between steps. Taps go through the button, while direct OnClick calls skip
// it to test the entry's own refusal. StartBattle and RestartBattle move the scene between the
// state that accepts a choice and the one that does not.
class InitialTroopTest : public CampaignTest {
  protected:
    playerProfile::PlayerProfile& Profile() { return playerProfile::PlayerProfile::Instance(); }

    // Keeps child order, which the first test compares with an exact id sequence. The callers
    // dereference the pointers without a null check, so the children of the list must all carry
    // the entry component.
    std::vector<ITroopSlectecObj*> Entries() {
        std::vector<ITroopSlectecObj*> entries;
        platform::Transform& root = Play().listInitialTroop->GetTransform();
        for (int i = 0; i < root.ChildCount(); ++i) {
            entries.push_back(root.GetChild(i)->GetGameObject().GetComponent<ITroopSlectecObj>());
        }
        return entries;
    }
    // A miss records a non-fatal failure and falls back to the first entry, because a reference
    // must be returned. The list must therefore not be empty.
    ITroopSlectecObj& Entry(int troopId) {
        for (ITroopSlectecObj* entry : Entries()) {
            if (entry->Data().GetId() == troopId) return *entry;
        }
        ADD_FAILURE() << "no entry for troop " << troopId;
        return *Entries().front();
    }
    // Returns what the button's Click reports, so a refused tap can be told from an accepted one.
    static bool Tap(ITroopSlectecObj& entry) {
        return entry.GetGameObject().GetComponent<platform::ui::Button>()->Click();
    }
    // The file stays once written, so this can only show the first save of a test.
    bool Saved() const { return std::filesystem::exists(mFolder / "p.abx"); }
    std::string ShownPicture() {
        return Play().CurrentInitialTroopImg->GetComponent<platform::ui::Image>()->mSprite;
    }
    int PlacedUnits(int troopId) {
        int count = 0;
        for (CharactorBehavior* unit : Units(CELL)) count += unit->mTroopId == troopId ? 1 : 0;
        return count;
    }
};

TEST_F(InitialTroopTest, TheListOffersTheFiveTypesWithTheSavedChoiceSelectedAndLocksOnLockedOnes) {
    Profile().mCurrentInitiTroopId = 1;
    OpenBattle(1);
    std::vector<int> ids;
    for (ITroopSlectecObj* entry : Entries()) {
        ids.push_back(entry->Data().GetId());
        const bool available = entry->Data().IsAvailable();
        EXPECT_EQ(entry->mLockCover->ActiveSelf(), !available) << entry->Data().GetId();
        EXPECT_EQ(entry->Selected(), entry->Data().GetId() == 1) << entry->Data().GetId();
        EXPECT_EQ(entry->mSelectedMark->ActiveSelf(), entry->Selected());
        EXPECT_EQ(entry->mIcon->mSprite, entry->Data().GetSpritePath());
    }
    // The order counts here as well as the ids, since whole vectors are compared.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 50, 51}));
    EXPECT_EQ(Play().listInitialTroop->SelectedEntry(), &Entry(1));
    EXPECT_EQ(ShownPicture(), "UI/TroopIcons/troop_1");
}

TEST_F(InitialTroopTest, ChoosingAnotherTroopSavesItAndChoosingTheCurrentOneDoesNot) {
    Profile().GetArmyProfile().UnlockTroop(50);
    OpenBattle(1);
    // Opening a battle must not save by itself, or the later checks on the file would prove
    // nothing.
    ASSERT_FALSE(Saved());
    ASSERT_TRUE(Tap(Entry(0)));
    EXPECT_FALSE(Saved()) << "the current choice again changes nothing";
    EXPECT_TRUE(Entry(0).Selected());

    ASSERT_TRUE(Tap(Entry(50)));
    EXPECT_EQ(Profile().mCurrentInitiTroopId, 50);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(ShownPicture(), "UI/TroopIcons/troop_50");
    EXPECT_TRUE(Entry(50).Selected());
    EXPECT_FALSE(Entry(0).Selected());
}

TEST_F(InitialTroopTest, AWarMachinePlacesOneUnitWhateverTheInitialTroopCount) {
    struct Case {
        int troopId;
        int placed;
    };
    Profile().GetArmyProfile().UnlockTroop(50);
    Profile().mNumOfInitialTroop = 4;
    OpenBattle(1);
    // With an initial count of 4, troop 50 must give 1 unit and troop 0 must give 4, so the second
    // case shows that the count is really in use.
    for (const Case& c : {Case{50, 1}, Case{0, 4}}) {
        SCOPED_TRACE(c.troopId);
        ASSERT_TRUE(Tap(Entry(c.troopId)));
        Play().StartBattle();
        StepSeconds(3.0f);
        EXPECT_EQ(PlacedUnits(c.troopId), c.placed);
        // The next case needs the list to accept taps again, which it does only outside a battle.
        Play().RestartBattle();
        mField.StepFrames(1);
    }
}

TEST_F(InitialTroopTest, ALockedTroopDoesNotAnswer) {
    OpenBattle(1);
    ITroopSlectecObj& locked = Entry(51);
    ASSERT_FALSE(locked.Data().IsAvailable());
    EXPECT_FALSE(Tap(locked));
    // Calls the handler without the button, so the entry itself must also refuse while locked.
    locked.OnClick();
    EXPECT_EQ(Profile().mCurrentInitiTroopId, 0);
    EXPECT_FALSE(locked.Selected());
    EXPECT_TRUE(Entry(0).Selected());
    EXPECT_FALSE(Saved());
}

TEST_F(InitialTroopTest, TheListIsDeafWhileABattleRunsAndListensAgainAfterARestart) {
    OpenBattle(1);
    Play().StartBattle();
    EXPECT_FALSE(Play().InitialTroopLayer->ActiveSelf());
    // Troop 1 is chosen again after the restart and accepted, so the refusal here comes from the
    // running battle and not from a lock.
    Entry(1).OnClick();
    EXPECT_EQ(Profile().mCurrentInitiTroopId, 0);
    EXPECT_FALSE(Saved());

    Play().RestartBattle();
    EXPECT_TRUE(Play().InitialTroopLayer->ActiveSelf());
    ASSERT_TRUE(Tap(Entry(1)));
    EXPECT_EQ(Profile().mCurrentInitiTroopId, 1);
    EXPECT_TRUE(Saved());
}

TEST_F(InitialTroopTest, TheNewTroopWarningShowsAtTheStartAndOnRestartButNotInBattle) {
    Profile().GetArmyProfile().AddCard(3, 3);
    OpenBattle(1);
    EXPECT_TRUE(Play().newTroopWarning->ActiveSelf());
    Play().StartBattle();
    EXPECT_FALSE(Play().newTroopWarning->ActiveSelf());
    Play().RestartBattle();
    EXPECT_TRUE(Play().newTroopWarning->ActiveSelf());
}

}  // namespace
}  // namespace campaigntest
