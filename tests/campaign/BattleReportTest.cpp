// The battle's report: the defeat popup's statistics and the hint chosen from what went wrong, and the
// victory popup's time.
#include <gtest/gtest.h>

#include "battle/CharSpawner.h"
#include "campaign/BattleReport.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/CampaignFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace {

using campaigntest::CampaignTest;

// Runs the hint chooser on bare facts, without a scene. The rows are ordered by precedence: each
// later row no longer meets the condition that decided the ones before it.
TEST(BattleReportHint, TheHintIsTheFirstThingThatWentWrong) {
    struct Case {
        const char* name;
        DefeatFacts facts;
        const char* text;
        // True only for the advice to upgrade, the one hint that sends the player to the troops
        // screen.
        bool toTroops;
    };
    // Rows one and three differ in troop name and level only: 1 against 3 gives the upgrade hint,
    // 3 against 3 falls through to the mage. In the last row level 0 is below 3, yet the empty
    // troop name keeps the upgrade hint away.
    const Case cases[] = {
        {"weaker troops",
         {"Spearman", 1, 3, true, true, 1},
         "Your spearmen are level 1 and the enemy's level 3: upgrade them",
         true},
        {"level with the enemy, no formation tried",
         {"Archer", 3, 3, true, false, 1},
         "Try a formation: FORM 1 holds the line while your portals fill it",
         false},
        {"formation tried, the mage",
         {"Archer", 3, 3, true, true, 1},
         "Use the mage's frost when the enemy bunches up",
         false},
        {"the knight",
         {"Archer", 4, 3, false, false, 0},
         "Call the knight's reinforcements when the enemy charges",
         false},
        {"no commander",
         {"Archer", 4, 3, false, false, -1},
         "Wait for your counter to beat theirs, then ATTACK",
         false},
        {"no portal at all",
         {"", 0, 3, false, false, -1},
         "Wait for your counter to beat theirs, then ATTACK",
         false},
    };
    for (const Case& c : cases) {
        const DefeatHint hint = ChooseDefeatHint(c.facts);
        EXPECT_EQ(hint.text, c.text) << c.name;
        EXPECT_EQ(hint.toTroops, c.toTroops) << c.name;
    }
}

TEST(BattleReportHint, TroopNamesAndClocksReadAsAPlayerSaysThem) {
    // Names ending in "man" change to "men"; the others take an "s". The capital is dropped in
    // both.
    const std::pair<const char*, const char*> plurals[] = {
        {"Spearman", "spearmen"}, {"Horseman", "horsemen"}, {"Archer", "archers"}, {"Golem", "golems"}};
    for (const auto& [name, plural] : plurals) EXPECT_EQ(TroopPlural(name), plural);
    // Seconds are cut, not rounded, and padded to two digits: 45.7 gives 0:45 and 125 gives 2:05.
    // A negative time reads as zero.
    const std::pair<double, const char*> clocks[] = {
        {0.0, "0:00"}, {45.7, "0:45"}, {125.0, "2:05"}, {-3.0, "0:00"}};
    for (const auto& [seconds, text] : clocks) EXPECT_EQ(BattleClock(seconds), text);
}

class BattleReportTest : public CampaignTest {
  protected:
    // Looks the text up even while the popup is inactive. A missing object fails the test and
    // yields an empty string, so the remaining checks still run.
    std::string PanelText(const char* path) {
        platform::GameObject* object =
            World().FindIncludingInactive(std::string("MainUI/BattleDefeatPopup/Panel/") + path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<platform::ui::Text>()->mText : "";
    }
};

TEST_F(BattleReportTest, ALostBattleShowsItsStatisticsAndAHintFromWhatWentWrong) {
    OpenBattle(3);
    Play().StartBattle();
    StepSeconds(20.0f);
    // Losing every portal is what brings about the defeat; the popup opens only after the end
    // delay, hence the extra half second below.
    for (CharSpawner* portal : PlayerPortals()) Destroy(*portal);
    StepSeconds(BattlefieldComponent::BattlefieldMng::END_DELAY + 0.5f);
    platform::GameObject* popup = World().FindIncludingInactive("MainUI/BattleDefeatPopup");
    ASSERT_TRUE(popup->ActiveSelf());
    const std::string stats = PanelText("StatsTxt");
    // Matches the tens digit only, so any time from 0:20 to 0:29 passes and the exact frame of the
    // defeat does not matter.
    EXPECT_NE(stats.find("Time: 0:2"), std::string::npos) << stats;
    EXPECT_NE(stats.find("Troops lost: " + std::to_string(Commander(CELL).GetDeadTroop())), std::string::npos)
        << stats;
    EXPECT_NE(stats.find("Enemies killed: " + std::to_string(Commander(VIRUS).GetDeadTroop())),
              std::string::npos)
        << stats;
    const BattleReport& report = *World().Find("MainUI")->GetComponent<BattleReport>();
    // Worked out again from the report's own facts, so this checks that the popup shows the chosen
    // hint without fixing which hint this battle leads to.
    const DefeatHint hint = ChooseDefeatHint(report.Facts());
    EXPECT_EQ(PanelText("HintBox/HintTxt"), hint.text);
    EXPECT_FALSE(World().FindIncludingInactive("MainUI/BattleDefeatPopup/Panel/TroopsBtn")->ActiveSelf())
        << "no troops screen to go to outside the game";
}

}  // namespace
