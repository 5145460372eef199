// The hit-point bars, level labels and buff icons of units: made under the named containers, kept up to date,
// placed over the unit after every frame's movement, and gone with the unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleStateHash.h"
#include "battle/BattleUnitSystem.h"

#include "platform/fx/Figure.h"
#include "platform/physics/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/BattleFixture.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

// Looks the container up by its path below MainUI, so the names are part of what is tested.
GameObject* Container(BattleField& battle, const char* name) {
    return battle.world().Find(std::string("MainUI/") + name);
}

// Null for a missing container, for an empty one and for one with several children. A result
// therefore also proves that exactly one widget was made.
GameObject* OnlyChild(GameObject* container) {
    return container && container->GetTransform().ChildCount() == 1
               ? &container->GetTransform().GetChild(0)->GetGameObject()
               : nullptr;
}

// Needs a widget that exists and has a RectTransform; neither is checked here.
Vector2 Anchored(GameObject* widget) {
    return widget->GetComponent<platform::ui::RectTransform>()->mAnchoredPosition;
}

TEST_F(BattleTest, APlayerUnitGetsItsBarLabelAndHiddenIconsUnderTheNamedContainers) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* spear = battle.Spawn(0, 4, {0, 0, 0}, testsupport::SpawnOptions::WithUI());
    battle.StepFrames(1);
    GameObject* bar = OnlyChild(Container(battle, "CharHPBar"));
    GameObject* label = OnlyChild(Container(battle, "CharLvls"));
    GameObject* speed = OnlyChild(Container(battle, "BuffSpdUI"));
    GameObject* immunity = OnlyChild(Container(battle, "BuffIgnoreDameUI"));
    ASSERT_TRUE(bar && label && speed && immunity);
    EXPECT_EQ(bar->Name(), "HumanHpBar");
    auto* slider = bar->GetComponent<platform::ui::Slider>();
    // The unit is unhurt, so the bar's maximum and its value both equal the current hit points.
    EXPECT_EQ(slider->MaxValue(), static_cast<float>(spear->mHP));
    EXPECT_EQ(slider->Value(), static_cast<float>(spear->mHP));
    EXPECT_EQ(label->GetComponentInChildren<platform::ui::Text>(true)->mText, "4");
    EXPECT_FALSE(speed->ActiveSelf());
    EXPECT_FALSE(immunity->ActiveSelf());
    EXPECT_FALSE(bar->ActiveSelf()) << "a unit at full health shows no bar";
    EXPECT_FALSE(label->ActiveSelf()) << "nor its level chip";

    spear->OnTakeDame(50, {0, 0, 1}, false);
    // The hit itself updates the value, before any frame has run. Showing the bar is different:
    // that is checked after the next frame.
    EXPECT_EQ(slider->Value(), static_cast<float>(spear->mHP));
    battle.StepFrames(1);
    EXPECT_TRUE(bar->ActiveSelf()) << "a hurt unit shows its bar";
    EXPECT_TRUE(label->ActiveSelf()) << "with its level chip";
    spear->ActiveIgnoreDame();
    // Unlike the bar, the icons are switched on by the call that starts the effect, without
    // waiting for a frame.
    EXPECT_TRUE(immunity->ActiveSelf());
    spear->ActiveAtkSpdBoot(true);
    EXPECT_TRUE(speed->ActiveSelf());
    // Just past the 2.5 s that the immunity lasts.
    battle.StepSeconds(2.6f);
    EXPECT_FALSE(immunity->ActiveSelf());
}

TEST_F(BattleTest, AnEnemyUnitGetsTheEnemyBarAndNoIcons) {
    ASSERT_TRUE(battle.BuildSmallField());
    battle.Spawn(100, 1, {0, 0, 50}, testsupport::SpawnOptions::WithUI());
    battle.StepFrames(1);
    ASSERT_NE(OnlyChild(Container(battle, "CharHPBar")), nullptr);
    EXPECT_EQ(OnlyChild(Container(battle, "CharHPBar"))->Name(), "EnemyHpBar");
    // For an enemy the icons are not made at all, where a player unit has them hidden.
    EXPECT_EQ(Container(battle, "BuffSpdUI")->GetTransform().ChildCount(), 0);
    EXPECT_EQ(Container(battle, "BuffIgnoreDameUI")->GetTransform().ChildCount(), 0);
}

struct PlacementCase {
    int troopId;
};

class BarPlacement : public BattleTest, public testing::WithParamInterface<PlacementCase> {};

/// Where the hit-point bar of `unit` belongs now: just over its figure's head, in canvas units.
Vector2 BarPlace(BattleField& battle, const CharactorBehavior& unit) {
    const auto* figure = unit.GetGameObject().GetComponentInChildren<platform::Figure>();
    // A hovering figure carries its head higher by the hover height. Without a figure the bar is
    // reckoned from the unit's own position.
    const float top = figure ? figure->mHeight + figure->mHover : 0.0f;
    const Vector2 screen = platform::Screen::Size();
    const Vector3 head = unit.GetTransform().Position() + Vector3{0.0f, top, 0.0f};
    const Vector3 p = platform::Camera::Main(battle.world())->WorldToScreenPoint(head, screen);
    const float s = 1080.0f / screen.x;
    // The canvas is 1080 units wide, so s turns pixels into canvas units. The screen point counts
    // down from the top edge and the canvas counts up, hence screen.y − p.y. The gap over the head
    // is 14 pixels on a screen 1920 high and shrinks with it. On a 540 × 960 screen s is 2, and a
    // head at (250, 400) gives 2 × 250 = 500 and 2 × (960 − 400 + 7) = 1134.
    return {s * p.x, s * (screen.y - p.y + 14.0f * screen.y / 1920.0f)};
}

TEST_P(BarPlacement, TheBarAndLabelFollowTheUnitOnScreenJustOverItsHead) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit =
        battle.Spawn(GetParam().troopId, 1, {2, 0, 5}, testsupport::SpawnOptions::WithUI());
    battle.StepFrames(1);
    // Hurt, boosted and immune: every widget is on show.
    unit->OnTakeDame(1, {}, false);
    unit->ActiveAtkSpdBoot(true);
    unit->ActiveIgnoreDame();
    battle.StepSeconds(0.5f);  // it walks: the bar follows
    const auto* figure = unit->GetGameObject().GetComponentInChildren<platform::Figure>();
    ASSERT_NE(figure, nullptr);
    const Vector2 screen = platform::Screen::Size();
    // Worked out after the walk, from where the unit stands now. The bar is placed after the
    // movement of the same frame, so the two must agree.
    const Vector3 head =
        unit->GetTransform().Position() + Vector3{0.0f, figure->mHeight + figure->mHover, 0.0f};
    const Vector3 p = platform::Camera::Main(battle.world())->WorldToScreenPoint(head, screen);
    const float s = 1080.0f / screen.x;
    const float y = screen.y - p.y + 14.0f * screen.y / 1920.0f;
    const Vector2 bar = Anchored(OnlyChild(Container(battle, "CharHPBar")));
    const Vector2 label = Anchored(OnlyChild(Container(battle, "CharLvls")));
    EXPECT_NEAR(bar.x, s * p.x, 1e-2f);
    EXPECT_NEAR(bar.y, s * y, 1e-2f);
    // The 42 is in canvas units, added after the scaling, so the chip keeps its place on the bar
    // at any screen size.
    EXPECT_NEAR(label.x, s * p.x - 42.0f, 1e-2f) << "the chip on the bar's left end";
    EXPECT_NEAR(label.y, s * y, 1e-2f);
    // The icons sit 20 pixels above the bar, measured on a screen 1920 high. That offset is scaled
    // like the gap over the head, while their sideways offsets of −12 and +48 are in canvas units.
    const float iconY = s * (y + 20.0f * screen.y / 1920.0f);
    EXPECT_NEAR(Anchored(OnlyChild(Container(battle, "BuffSpdUI"))).x, s * p.x - 12.0f, 1e-2f);
    EXPECT_NEAR(Anchored(OnlyChild(Container(battle, "BuffSpdUI"))).y, iconY, 1e-2f);
    EXPECT_NEAR(Anchored(OnlyChild(Container(battle, "BuffIgnoreDameUI"))).x, s * p.x + 48.0f, 1e-2f);
    // Over the head, not across the body: above where the figure's top is drawn.
    const Vector3 feet =
        platform::Camera::Main(battle.world())->WorldToScreenPoint(unit->GetTransform().Position(), screen);
    // On the canvas a greater y is higher up, so the bar has to be greater than the flipped height
    // of the feet.
    EXPECT_GT(bar.y, s * (screen.y - feet.y)) << "above the feet";
}

TEST_P(BarPlacement, AHiddenBarIsPlacedTheFrameItShows) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit =
        battle.Spawn(GetParam().troopId, 1, {2, 0, 5}, testsupport::SpawnOptions::WithUI());
    battle.StepSeconds(0.5f);  // walking at full health: nothing shown
    GameObject* bar = OnlyChild(Container(battle, "CharHPBar"));
    GameObject* label = OnlyChild(Container(battle, "CharLvls"));
    ASSERT_TRUE(bar && label);
    // The premise of the test: the unit has walked half a second away from its start while the bar
    // was hidden, so a position from before the walk would now be wrong.
    ASSERT_FALSE(bar->ActiveSelf());
    // An attack of 1 is enough to count as hurt, since a hit costs at least one point. The empty
    // direction keeps a push out of the measured path.
    unit->OnTakeDame(1, {}, false);
    // A single frame has to both show the bar and place it. If placing came a frame later, the bar
    // would flash up at an outdated spot.
    battle.StepFrames(1);
    ASSERT_TRUE(bar->ActiveSelf());
    const Vector2 expected = BarPlace(battle, *unit);
    EXPECT_NEAR(Anchored(bar).x, expected.x, 1e-2f);
    EXPECT_NEAR(Anchored(bar).y, expected.y, 1e-2f);
    EXPECT_NEAR(Anchored(label).x, expected.x - 42.0f, 1e-2f);
    EXPECT_NEAR(Anchored(label).y, expected.y, 1e-2f);
    // One right placement is not enough; after more walking the bar must have moved along.
    battle.StepSeconds(0.3f);
    EXPECT_NEAR(Anchored(bar).x, BarPlace(battle, *unit).x, 1e-2f) << "and follows from then on";
    EXPECT_NEAR(Anchored(bar).y, BarPlace(battle, *unit).y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(ByTroop, BarPlacement, testing::Values(PlacementCase{0}, PlacementCase{3}),
                         [](const auto& testCase) {
                             return "Troop" + std::to_string(testCase.param.troopId);
                         });

/// A small melee of units with bars, in a world drawn or not: its state hash after every frame, and
/// whether a bar or level chip ever moved or was shown or hidden after the first frame.
struct BarredMelee {
    std::vector<std::uint64_t> hashes;
    bool hurt = false;         ///< some unit lost hit points
    bool barsTouched = false;  ///< some widget was placed, shown or hidden
};

BarredMelee SmallMeleeWithBars(bool drawn) {
    // Each call builds its own field with the same arguments, so the two runs share no state and
    // differ in nothing but the switch on the next line.
    BattleField battle(7);
    battle.world().System<BattleUnitSystem>().SetWidgetsDrawn(drawn);
    // An EXPECT, because GoogleTest's ASSERT macros can be used just in functions that return
    // void.
    EXPECT_TRUE(battle.BuildSmallField(5));
    std::vector<CharactorBehavior*> units;
    // Three columns at x = −1.5, 0 and 1.5 and two rows on each side. For i = 4 the column is 1
    // and the row 1: x = 0, with the player's unit at z = 19 and the enemy at z = 31. The front
    // rows start 10 units apart.
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(i % 3) * 1.5f - 1.5f;
        const float back = static_cast<float>(i / 3);
        units.push_back(battle.Spawn(0, 1, {x, 0, 20 - back}, testsupport::SpawnOptions::WithUI()));
        units.push_back(battle.Spawn(100, 1, {x, 0, 30 + back}, testsupport::SpawnOptions::WithUI()));
    }
    // The first frame makes the widgets, and their places and flags right after it are the
    // reference for the whole run.
    battle.StepFrames(1);
    // Held through Ref and not as plain pointers, because a widget is destroyed with its unit and
    // units may fall during the 600 frames.
    std::vector<std::pair<platform::Ref<GameObject>, std::pair<Vector2, bool>>> widgets;
    for (const char* container : {"CharHPBar", "CharLvls"}) {
        for (GameObject* widget : Container(battle, container)->GetTransform().Children()) {
            widgets.push_back({widget, {Anchored(widget), widget->ActiveSelf()}});
        }
    }
    // One bar and one level chip for each of the 12 units, 24 in all.
    EXPECT_EQ(widgets.size(), 2 * units.size());
    BarredMelee result;
    for (int frame = 0; frame < 600; ++frame) {
        battle.StepFrames(1);
        result.hashes.push_back(HashBattleState(battle.world()));
        for (const auto& [ref, made] : widgets) {
            GameObject* widget = ref.Get();
            // A widget that is gone is passed over: going with its unit does not count as being
            // touched.
            if (widget && (Anchored(widget) != made.first || widget->ActiveSelf() != made.second)) {
                result.barsTouched = true;
            }
        }
    }
    for (const int side : {CELL, VIRUS}) {
        for (const CharactorBehavior* unit : battle.Units(side))
            result.hurt |= unit->mHP < unit->mDefaltAttribute.mHp;
    }
    return result;
}

TEST(UnitUi, AWorldNothingDrawsFightsFrameForFrameTheSameAndLeavesItsBarsAsTheyWereMade) {
    const BarredMelee drawn = SmallMeleeWithBars(true);
    const BarredMelee headless = SmallMeleeWithBars(false);
    // Without a fight the bars would have had no reason to show, and equal hashes would say
    // little.
    ASSERT_TRUE(drawn.hurt) << "the armies met and fought";
    // Also proves that the watch on the widgets works, which gives the opposite result for the
    // undrawn world its meaning.
    EXPECT_TRUE(drawn.barsTouched) << "where something draws them, the bars follow the fight";
    EXPECT_FALSE(headless.barsTouched) << "where nothing does, they are left alone";
    // Compares all 600 frames in order, so a difference that later evens out still fails.
    EXPECT_EQ(drawn.hashes, headless.hashes) << "and the fight is the same frame for frame";
}

TEST_F(BattleTest, TheWidgetsGoWithTheUnitWhenItIsRemoved) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* spear = battle.Spawn(0, 1, {0, 0, 0}, testsupport::SpawnOptions::WithUI());
    battle.StepFrames(1);
    // Far more than the unit has, so this one hit is fatal.
    spear->OnTakeDame(1000000, {}, false);
    battle.StepSeconds(1.5f);
    EXPECT_EQ(Container(battle, "CharHPBar")->GetTransform().ChildCount(), 1)
        << "the bar stays while it falls";
    // 1.7 s after the death in total: the unit has been removed somewhere in the last 0.2 s and
    // its widgets with it.
    battle.StepSeconds(0.2f);
    for (const char* name : {"CharHPBar", "CharLvls", "BuffSpdUI", "BuffIgnoreDameUI"}) {
        EXPECT_EQ(Container(battle, name)->GetTransform().ChildCount(), 0) << name;
    }

    // Destroyed any other way, it takes them along too.
    CharactorBehavior* other = battle.Spawn(0, 1, {0, 0, 0}, testsupport::SpawnOptions::WithUI());
    battle.StepFrames(1);
    // Removed at full health without dying first, so the clean-up must hang on the removal of the
    // object and not on the steps of a death.
    battle.world().Destroy(other->GetGameObject());
    battle.StepFrames(1);
    EXPECT_EQ(Container(battle, "CharHPBar")->GetTransform().ChildCount(), 0);
}

}  // namespace
