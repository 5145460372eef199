// The battle HUD: the panels slide in from their edges with an overshoot, the keyboard presses the bar's own
// buttons, and banners of orders given together stack under each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/BattleKeys.h"
#include "campaign/CampaignFixture.h"
#include "campaign/EnemyArmyBadge.h"
#include "campaign/GamePlay.h"
#include "campaign/GamePlayUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::GameObject;
using platform::ui::RectTransform;

// Runs in a bare headless world that holds only a canvas, so panels and keys are tested without a
// battle scene.
class HudTest : public testing::Test {
  protected:
    GameObject& Panel(const std::string& name) {
        GameObject& panel = h.world().CreateObject(name);
        panel.AddComponent<RectTransform>();
        panel.GetTransform().SetParent(&mCanvas.GetTransform(), false);
        return panel;
    }

    // Must stay declared before mCanvas: members are initialised in the order of declaration, and
    // the canvas is created in this world.
    testsupport::HeadlessWorld h;
    GameObject& mCanvas = [this]() -> GameObject& {
        GameObject& canvas = h.world().CreateObject("MainUI");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<platform::ui::Canvas>();
        return canvas;
    }();
};

TEST_F(HudTest, EachPanelSlidesFromItsStartToItsEndWithAnOvershoot) {
    struct Case {
        const char* name;
        // A pointer to member lets each row name the controller field that receives its panel, so
        // one loop can wire up all four.
        platform::Ref<GameObject> GamePlayUICtrl::*field;
        GamePlayUICtrl::Slide slide;
    };
    const Case cases[] = {
        {"Top", &GamePlayUICtrl::mTopUI, GamePlayUICtrl::TOP},
        {"Bottom", &GamePlayUICtrl::mBottomUI, GamePlayUICtrl::BOTTOM},
        {"Left", &GamePlayUICtrl::mLeftUI, GamePlayUICtrl::LEFT},
        {"Right", &GamePlayUICtrl::mRightUI, GamePlayUICtrl::RIGHT},
    };
    auto& hud = mCanvas.AddComponent<GamePlayUICtrl>();
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) {
        GameObject& panel = Panel(c.name);
        hud.*c.field = &panel;
        rects.push_back(panel.GetComponent<RectTransform>());
    }
    // One frame passes after the panels are assigned, so the controller has come to life with all
    // its fields set before the battle starts.
    h.StepFrames(1);
    hud.OnBattleStart();
    // No frame is stepped after the start, so the panels must jump to their starting points within
    // the call; otherwise they would show for a frame at their old places.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FLOAT_EQ(rects[i]->mAnchoredPosition.x, cases[i].slide.from.x) << cases[i].name;
        EXPECT_FLOAT_EQ(rects[i]->mAnchoredPosition.y, cases[i].slide.from.y) << cases[i].name;
    }
    // Out-back: every panel passes its end before it settles there.
    std::vector<float> furthest(rects.size(), 0.0f);
    for (int frame = 0; frame < 40; ++frame) {
        h.StepFrames(1);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const platform::Vector2 travel = cases[i].slide.to - cases[i].slide.from;
            const platform::Vector2 done = rects[i]->mAnchoredPosition - cases[i].slide.from;
            // Projects the distance covered onto the whole way, giving 0 at the start and 1 at the
            // end whatever the direction. For a way of (0, -200) and a panel at (0, -210) from its
            // start this is 42000 / 40000 = 1.05, an overshoot of five percent.
            const float along =
                (done.x * travel.x + done.y * travel.y) / (travel.x * travel.x + travel.y * travel.y);
            furthest[i] = std::max(furthest[i], along);
        }
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // More than one percent past the end is asked for, so rounding alone cannot pass for an
        // overshoot.
        EXPECT_GT(furthest[i], 1.01f) << cases[i].name;
        EXPECT_NEAR(rects[i]->mAnchoredPosition.x, cases[i].slide.to.x, 1e-3f) << cases[i].name;
        EXPECT_NEAR(rects[i]->mAnchoredPosition.y, cases[i].slide.to.y, 1e-3f) << cases[i].name;
    }
}

TEST_F(HudTest, ARestartedSlideBeginsAgainFromTheStart) {
    auto& hud = mCanvas.AddComponent<GamePlayUICtrl>();
    GameObject& top = Panel("Top");
    hud.mTopUI = &top;
    h.StepFrames(1);
    hud.OnBattleStart();
    // Short enough to interrupt the slide. The second start must put the panel back at once, and
    // the first slide must not go on pulling at it, or it would not settle at the end point.
    h.StepSeconds(0.2f);
    hud.OnBattleStart();
    EXPECT_FLOAT_EQ(top.GetComponent<RectTransform>()->mAnchoredPosition.y, GamePlayUICtrl::TOP.from.y);
    h.StepSeconds(1.0f);
    EXPECT_NEAR(top.GetComponent<RectTransform>()->mAnchoredPosition.y, GamePlayUICtrl::TOP.to.y, 1e-3f);
}

TEST_F(HudTest, KeysPressOnlyTheButtonsThatCanBePressed) {
    GameObject& bar = Panel("BottomLayer");
    std::vector<std::string> pressed;
    const char* names[] = {"AtkBtn", "Form0Btn", "Form1Btn"};
    for (const char* name : names) {
        GameObject& button = h.world().CreateObject(name);
        button.AddComponent<RectTransform>();
        // The name is captured by value because the loop variable changes with each button, while
        // the list is captured by reference so that all listeners write to the same one.
        button.AddComponent<platform::ui::Button>().AddListener(
            [&pressed, name] { pressed.push_back(name); });
        button.GetTransform().SetParent(&bar.GetTransform(), false);
    }
    // Child 2 is Form1Btn, since the buttons were added in the order of the names. It stays
    // visible in the bar but may not be pressed.
    bar.GetTransform().GetChild(2)->GetGameObject().GetComponent<platform::ui::Button>()->mInteractable =
        false;
    GameObject& controller = h.world().CreateObject("GamePlay");
    // Switched off before GamePlay is added: the keys need only the bar and the canvas from it,
    // not a controller running a battle.
    controller.SetActive(false);
    auto& gamePlay = controller.AddComponent<GamePlay>();
    gamePlay.mBottomLayer = &bar;
    gamePlay.mMainUI = &mCanvas;
    auto& keys = h.world().CreateObject("BattleKeys").AddComponent<BattleKeys>();
    keys.mGamePlay = &gamePlay;
    h.StepFrames(1);

    platform::ui::InputRouter& router = h.world().System<platform::ui::InputRouter>();
    // Every key goes down and up before a single frame is stepped, so a quick tap must not get
    // lost. 1 reaches Form0Btn and A reaches AtkBtn, in that order; the other keys must leave no
    // press, not even on the disabled Form1Btn.
    for (const char* key : {"1", "A", "2", "4", "Q"}) {
        router.KeyDown(key);
        router.KeyUp(key);
    }
    h.StepFrames(1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Form0Btn", "AtkBtn"}));
}

using campaigntest::CampaignTest;

TEST_F(CampaignTest, OrdersGivenTogetherStackTheirBannersAndTheLitButtonKeepsItsLabelOnTop) {
    OpenBattle(1);
    Play().StartBattle();
    mField.StepFrames(1);
    // Three orders without a frame between them, the case in which the banners would otherwise
    // land on the same spot.
    Play().ActiveDefend(0);
    Play().ActiveAtack();
    Play().ActiveSpawnSpd();
    std::vector<RectTransform*> banners;
    GameObject* ui = World().Find("MainUI");
    for (int i = 0; i < ui->GetTransform().ChildCount(); ++i) {
        GameObject& child = ui->GetTransform().GetChild(i)->GetGameObject();
        // A banner is recognised as an active direct child of MainUI whose name starts with Cmd,
        // so banners must keep that prefix and that parent to be counted.
        if (child.ActiveSelf() && child.Name().starts_with("Cmd"))
            banners.push_back(child.GetComponent<RectTransform>());
    }
    ASSERT_EQ(banners.size(), 3u) << "form up, attack and the spawn boost";
    // Sorts from the top of the screen down. y grows upwards, hence the minus sign, and each gap
    // computed below is then positive.
    std::ranges::sort(banners, {}, [](const RectTransform* r) { return -r->mAnchoredPosition.y; });
    for (std::size_t i = 1; i < banners.size(); ++i) {
        const float gap = banners[i - 1]->mAnchoredPosition.y - banners[i]->mAnchoredPosition.y;
        // The gap between two neighbours must be at least the height of the lower one: banners 80
        // apart with a height of 60 are clear of each other, while 50 apart they would overlap.
        EXPECT_GE(gap, banners[i]->mSizeDelta.y) << "banner " << i << " overlaps the one above";
    }
    // Waits until all three banners have run out; one still on show would keep its row and push
    // the next banner further down.
    StepSeconds(GamePlay::COMMAND_TEXT_SECONDS + 0.1f);
    Play().ActiveAtack();
    mField.StepFrames(1);
    GameObject* again = nullptr;
    for (int i = 0; i < ui->GetTransform().ChildCount(); ++i) {
        GameObject& child = ui->GetTransform().GetChild(i)->GetGameObject();
        if (child.ActiveSelf() && child.Name().starts_with("Cmd")) again = &child;
    }
    ASSERT_NE(again, nullptr);
    // The position of mCmdAtk itself marks the first row, so the new banner is compared with it
    // and not with a fixed number.
    EXPECT_FLOAT_EQ(again->GetComponent<RectTransform>()->mAnchoredPosition.y,
                    Play().mCmdAtk->GetComponent<RectTransform>()->mAnchoredPosition.y)
        << "once the others are gone a banner takes the first row again";

    platform::Transform& attack = *Play().mBottomLayer->GetTransform().Find("AtkBtn");
    const platform::Transform& lit = *attack.Find("highlight");
    const platform::Transform& label = *attack.Find("Label");
    EXPECT_TRUE(lit.GetGameObject().ActiveSelf());
    // Siblings are drawn in order, later ones on top, so the highlight needs the lower index to
    // leave the label readable.
    EXPECT_LT(lit.GetSiblingIndex(), label.GetSiblingIndex()) << "the glow is drawn under the label";
}

struct ArmyCase {
    int battle;
    unsigned fill;       ///< 0xRRGGBB of the counter's box
    unsigned outline;    ///< and of its rim
    const char* sprite;  ///< the troop picture in it
};

class EnemyCounterTest : public CampaignTest, public testing::WithParamInterface<ArmyCase> {
  protected:
    // Has to return void, because ASSERT_NE leaves the function with a plain return. The box and
    // its icon are searched for by name at any depth, so they can move within the interface
    // without breaking the test.
    void ExpectDressedAs(const ArmyCase& army) {
        GameObject* box = platform::FindDescendant(*World().Find("MainUI"), "EnemyCounterBox");
        ASSERT_NE(box, nullptr);
        const auto* image = box->GetComponent<platform::ui::Image>();
        // The fill is compared with its own alpha, which is part of the colour, while the rim uses
        // the default alpha of FromHex.
        EXPECT_EQ(image->mColor, platform::Color::FromHex(army.fill, EnemyArmyBadge::FILL_ALPHA));
        EXPECT_EQ(image->mOutlineColor, platform::Color::FromHex(army.outline));
        EXPECT_EQ(platform::FindDescendant(*box, "Icon")->GetComponent<platform::ui::Image>()->mSprite,
                  army.sprite);
    }
};

TEST_P(EnemyCounterTest, TheEnemyCounterWearsTheColoursAndPictureOfTheArmyFought) {
    OpenBattle(GetParam().battle);
    ExpectDressedAs(GetParam());
}

// Battles 20 and 21 are neighbours with different armies, so a counter dressed for the battle
// before or after the one being fought would be noticed.
INSTANTIATE_TEST_SUITE_P(Armies, EnemyCounterTest,
                         testing::Values(ArmyCase{3, 0x4E8F3A, 0xA4542B, "UI/TroopIcons/troop_100"},
                                         ArmyCase{20, 0x6B4FA0, 0xD9D2C0, "UI/TroopIcons/troop_200"},
                                         ArmyCase{21, 0x1F8A80, 0xE0892B, "UI/TroopIcons/troop_300"}));

TEST_F(CampaignTest, TheEnemyCounterChangesArmyWithTheNextBattle) {
    WinBattle(20);
    // Lets the won battle come fully to its end before the next one is asked for.
    StepSeconds(BattlefieldComponent::BattlefieldMng::END_DELAY + 0.1f);
    // The player's next battle, as the claim of the victory leaves it.
    playerProfile::PlayerProfile::Instance().mCurrentBattleID = 21;
    Play().NextBattle();
    mField.StepFrames(1);
    // Asserted because the badge can only be judged once the scene has really moved on to battle
    // 21.
    ASSERT_EQ(Battle().mCurentLevelId, 21);
    GameObject* box = platform::FindDescendant(*World().Find("MainUI"), "EnemyCounterBox");
    ASSERT_NE(box, nullptr);
    // The badge notes the battle it was last dressed for. Together with the colour, which differs
    // between 20 and 21, this shows that it was dressed anew and did not just keep its look from
    // the old battle.
    EXPECT_EQ(box->GetComponent<EnemyArmyBadge>()->DressedFor(), 21);
    EXPECT_EQ(box->GetComponent<platform::ui::Image>()->mColor,
              platform::Color::FromHex(0x1F8A80, EnemyArmyBadge::FILL_ALPHA));
}

}  // namespace
