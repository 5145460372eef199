// The battle HUD's top bar at its extremes: counters and battle number fit their boxes and never run into
// each other or the pause button; the battle number is right from the scene's start; orders reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "campaign/CampaignFixture.h"
#include "campaign/GamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/render/Fonts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "profile/PlayerProfile.h"

namespace {

using campaigntest::CampaignTest;
using platform::GameObject;

/// Left and right edges on the screen, in pixels.
struct Span {
    float left = 0.0f;
    float right = 0.0f;
    // The comparison is strict, so spans that merely touch, such as 0 to 10 and 10 to 20, do not
    // overlap.
    bool Overlaps(const Span& o) const { return left < o.right && o.left < right; }
    // Half a pixel of rounding is allowed on each side: a box from 0 to 100 accepts text from -0.5
    // to 100.5.
    bool Inside(const Span& o) const { return left >= o.left - 0.5f && right <= o.right + 0.5f; }
};

class HudLayoutTest : public CampaignTest {
  protected:
    void SetUp() override {
        CampaignTest::SetUp();
        platform::render::InstallFontMeasurer();  // the real font where there is one
    }
    // The text measurer and the screen size are shared by the whole process, so both are put back
    // here; otherwise later tests would lay out their interface with this fixture's font and last
    // screen.
    void TearDown() override {
        platform::ui::TextMeasurer::Install(nullptr);
        platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
        CampaignTest::TearDown();
    }

    platform::ui::Text& TopText(const char* name) {
        GameObject* object = World().Find(std::string("MainUI/TopBar/") + name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<platform::ui::Text>();
    }

    /// Every element's box on the screen by object name, and the drawn lines of the texts.
    void Measure() {
        // Boxes and drawn lines are gathered afresh on each call, so no edge from an earlier
        // screen size is left to be compared.
        mBoxes.clear();
        mInk.clear();
        World().System<platform::ui::UiSystem>().VisitElements(
            platform::Screen::Size(), [this](const platform::ui::UiElement& e) {
                // Takes two positions in the element's own units to the screen and sorts them, so
                // left stays the smaller edge even if the transform mirrors the element.
                const auto across = [&e](float a, float b) {
                    const float x0 = e.toScreen.Apply({a, 0.0f}).x;
                    const float x1 = e.toScreen.Apply({b, 0.0f}).x;
                    return Span{std::min(x0, x1), std::max(x0, x1)};
                };
                // The object's name is the key, so of several elements with the same name the one
                // visited last is kept. The names looked up by the tests should therefore be
                // unique in the interface.
                mBoxes[e.object->Name()] = across(0.0f, e.size.x);
                if (const auto* text = dynamic_cast<const platform::ui::Text*>(e.graphic)) {
                    const platform::ui::TextLayout& layout = text->Layout(e.size);
                    // Starts inside out so that the first line sets both edges. Lines from 10 to
                    // 40 and from 5 to 30 then give 5 to 40.
                    Span ink{1e9f, -1e9f};
                    for (const platform::ui::TextLine& line : layout.lines) {
                        const Span s = across(line.offset.x, line.offset.x + line.width);
                        ink = {std::min(ink.left, s.left), std::max(ink.right, s.right)};
                    }
                    mInk[e.object->Name()] = ink;
                    // Text that shrinks to fit would never overflow, so a smallest font size is
                    // required too. It is the size in the layout's units, before scaling to the
                    // screen.
                    mFits[e.object->Name()] = !layout.overflows && layout.fontSize >= 30;
                }
            });
    }

    std::map<std::string, Span> mBoxes;
    std::map<std::string, Span> mInk;
    std::map<std::string, bool> mFits;
};

TEST_F(HudLayoutTest, TheTopBarsTextsFitTheirBoxesAndNeverOverlapAtAnyCount) {
    OpenBattle(1);
    struct Case {
        const char* player;
        const char* level;
        const char* enemy;
    };
    // The rows run from the shortest texts to the widest, with three digits in every number, and
    // the last one pairs a wide left side with a narrow right side.
    const Case cases[] = {
        {"0/100", "Lvl 1", "0/100"},
        {"17/100", "Lvl 10", "27/100"},
        {"100/100", "Lvl 120", "100/100"},
        {"100/100", "Lvl 999", "8/100"},
    };
    // Portrait and landscape shapes, the 900x700 one nearly square; each is combined with all four
    // rows of texts, twenty layouts in total.
    const std::pair<int, int> screens[] = {{540, 960}, {1080, 1920}, {720, 1280}, {1280, 720}, {900, 700}};
    for (const auto& [width, height] : screens) {
        platform::Screen::SetSize(width, height);
        for (const Case& c : cases) {
            // The texts are written directly and measured with no frame stepped in between, so the
            // running scene gets no chance to replace them with its real counts.
            TopText("PlayerTroopTxt").mText = c.player;
            TopText("LevelTxt").mText = c.level;
            TopText("EnemyTroopTxt").mText = c.enemy;
            Measure();
            const std::string where = std::to_string(width) + "x" + std::to_string(height) + " " + c.player +
                                      " " + c.level + " " + c.enemy;
            for (const char* name : {"PlayerTroopTxt", "LevelTxt", "EnemyTroopTxt"}) {
                // Asserted first because operator[] on a map would quietly create a span from 0 to
                // 0 for a missing name, and the checks below would then judge an element that is
                // not there.
                ASSERT_TRUE(mInk.contains(name)) << name;
                EXPECT_TRUE(mFits[name]) << where << ": " << name << " fits at a readable size";
            }
            const Span player = mInk["PlayerTroopTxt"];
            const Span level = mInk["LevelTxt"];
            const Span enemy = mInk["EnemyTroopTxt"];
            EXPECT_TRUE(player.Inside(mBoxes["PlayerCounterBox"])) << where;
            EXPECT_TRUE(level.Inside(mBoxes["BattleNumberBox"])) << where;
            EXPECT_TRUE(enemy.Inside(mBoxes["EnemyCounterBox"])) << where;
            EXPECT_FALSE(player.Overlaps(level)) << where;
            EXPECT_FALSE(level.Overlaps(enemy)) << where;
            for (const char* box : {"PlayerCounterBox", "BattleNumberBox", "EnemyCounterBox"}) {
                EXPECT_FALSE(mBoxes[box].Overlaps(mBoxes["Button_Pause"])) << where << ": " << box;
            }
            EXPECT_FALSE(mBoxes["PlayerCounterBox"].Overlaps(mBoxes["BattleNumberBox"])) << where;
            EXPECT_FALSE(mBoxes["BattleNumberBox"].Overlaps(mBoxes["EnemyCounterBox"])) << where;
        }
    }
}

TEST_F(HudLayoutTest, TheBattleNumberIsRightFromTheScenesStartAndAfterTheNextBattle) {
    OpenBattle(7);
    EXPECT_EQ(TopText("LevelTxt").mText, "Lvl 7") << "before BATTLE! is pressed";
    Play().StartBattle();
    EXPECT_EQ(TopText("LevelTxt").mText, "Lvl 7");
    // NextBattle follows the profile's current battle, so moving it to 8 by hand is enough and no
    // victory has to be played.
    playerProfile::PlayerProfile::Instance().mCurrentBattleID = 8;
    Play().NextBattle();
    EXPECT_EQ(TopText("LevelTxt").mText, "Lvl 8") << "the next battle's number before it starts";
}

TEST_F(HudLayoutTest, ARestartOrTheNextBattleLeavesNoOrderLitAndTheFormationPanelClosed) {
    OpenBattle(3);
    // Inactive marks are looked up as well, and a button without a highlight counts as not lit.
    const auto lit = [this](const char* button) {
        GameObject* mark = World().FindIncludingInactive(
            std::string("MainUI/GameplayUI/BottomBar/BottomLayer/") + button + "/highlight");
        return mark && mark->ActiveSelf();
    };
    // The second round runs in the same scene, on the battle that the restart has just rebuilt, so
    // it also shows that orders can be given again after a restart.
    for (const bool next : {false, true}) {
        Play().StartBattle();
        Play().ActiveAtack();
        Play().ShowDefendForm();
        // Without a lit button beforehand, finding every button dark afterwards would prove
        // nothing.
        ASSERT_TRUE(lit("AtkBtn"));
        if (next) {
            Play().NextBattle();
        } else {
            Play().RestartBattle();
        }
        for (const char* button : {"AtkBtn", "Form0Btn", "Form1Btn", "Form2Btn", "Form3Btn"}) {
            EXPECT_FALSE(lit(button)) << button << (next ? " after the next battle" : " after a restart");
        }
        EXPECT_FALSE(Play().mDefendFormMenu->ActiveSelf());
    }
}

}  // namespace
